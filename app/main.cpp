#include "engine/Log.h"

int main() {
    engine::Log::Write(engine::LogType::Log, "halberd");
    return 0;
}
