/*
 * Turns the date texts of event rows into times for the record setters, failing the read on a text
 * the parser rejects.
 */
#include "game/model/EventMainModel.h"

#include "game/shell/DateText.h"

namespace game::eventrow {

UtcTime ParseTime(const std::string& text) {
    auto moment = datetext::Parse(text);
    // Fail has to leave the function, since the next line dereferences the empty result otherwise.
    if (!moment) record::Fail("\"" + text + "\" is no date and time");
    return *moment;
}

} // namespace game::eventrow
