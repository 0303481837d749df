// The writer's batches: the writes that wait while a batch runs commit together as the next one, a
// request that fails leaves nothing of its own while the rest of its batch stays, and a batch whose
// commit fails runs its requests again one at a time; through the server, a request the database
// fails is answered as the server's failure with its cause in the log.
#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <future>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/Log.h"
#include "server/Store.h"
#include "server/WriteBatches.h"
#include "ServerTestSupport.h"

namespace {

using server::Store;
using Work = std::function<bool(Store&)>;

struct Batches {
    std::mutex writer;
    Store store{":memory:"};
    int started = 0; // batches begun
    server::WriteBatches batches{writer, store, true, [this](Store&) {
        ++started;
        return false;
    }};

    Batches() {
        store.Exec("CREATE TABLE rows (name TEXT PRIMARY KEY)");
        store.Exec("CREATE TABLE parents (id INTEGER PRIMARY KEY)");
        store.Exec("CREATE TABLE children (parent INTEGER REFERENCES parents(id) DEFERRABLE INITIALLY DEFERRED)");
    }

    // Each work from a thread of its own, queued in order behind a batch held open until they all wait:
    // they then run as one batch. What each threw, in order.
    std::vector<std::exception_ptr> RunTogether(const std::vector<Work>& works) {
        std::promise<void> held, go;
        std::thread holder([&] {
            batches.Run([&](Store&) {
                held.set_value();
                go.get_future().wait();
                return true;
            });
        });
        held.get_future().wait();
        std::vector<std::exception_ptr> errors(works.size());
        std::vector<std::thread> threads;
        // one at a time, so that they queue in their order
        for (size_t i = 0; i < works.size(); ++i) {
            threads.emplace_back([&, i] {
                try {
                    batches.Run(works[i]);
                } catch (...) {
                    errors[i] = std::current_exception();
                }
            });
            while (batches.waiting() < i + 1) std::this_thread::yield();
        }
        go.set_value();
        holder.join();
        for (auto& t : threads) t.join();
        return errors;
    }

    static Work Insert(const std::string& name, bool keep = true) {
        return [name, keep](Store& st) {
            st.Prepare("INSERT INTO rows (name) VALUES (?)").Bind(1, name).Run();
            return keep;
        };
    }
    std::vector<std::string> Rows() {
        std::vector<std::string> out;
        std::lock_guard lock(writer);
        auto st = store.Prepare("SELECT name FROM rows ORDER BY name");
        while (st.Step()) out.push_back(st.Text(0));
        return out;
    }
};

std::string What(const std::exception_ptr& error) {
    if (!error) return {};
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    }
}

TEST(WriteBatches, WritesThatWaitWhileABatchRunsCommitTogetherAsTheNext) {
    Batches b;
    const auto errors = b.RunTogether({Batches::Insert("a"), Batches::Insert("b"), Batches::Insert("c")});
    for (const auto& e : errors) EXPECT_EQ(What(e), "");
    EXPECT_EQ(b.started, 2) << "the held batch, then one for the three that waited";
    EXPECT_EQ(b.Rows(), (std::vector<std::string>{"a", "b", "c"}));
}

TEST(WriteBatches, ARequestThatFailsLeavesNothingOfItsOwnAndTheRestOfItsBatchStays) {
    Batches b;
    const auto errors = b.RunTogether({
        Batches::Insert("kept"),
        [](Store& st) -> bool {
            st.Prepare("INSERT INTO rows (name) VALUES ('thrown')").Run();
            throw std::runtime_error("the handler failed");
        },
        Batches::Insert("refused", false),
        Batches::Insert("kept"), // the same key again: this statement fails, the first stays
        Batches::Insert("after"),
    });
    EXPECT_EQ(What(errors[0]), "");
    EXPECT_EQ(What(errors[1]), "the handler failed");
    EXPECT_EQ(What(errors[2]), "") << "a refusal is an answer, not a failure";
    EXPECT_NE(What(errors[3]).find("UNIQUE"), std::string::npos) << What(errors[3]);
    EXPECT_EQ(What(errors[4]), "");
    EXPECT_EQ(b.started, 2);
    EXPECT_EQ(b.Rows(), (std::vector<std::string>{"after", "kept"}));
}

TEST(WriteBatches, ABatchWhoseCommitFailsRunsItsRequestsAgainAloneAndOnlyTheOneAtFaultFails) {
    Batches b;
    const auto errors = b.RunTogether({
        Batches::Insert("kept"),
        // a child without its parent: found only when the transaction commits
        [](Store& st) {
            st.Prepare("INSERT INTO children (parent) VALUES (42)").Run();
            return true;
        },
        Batches::Insert("also kept"),
    });
    EXPECT_EQ(What(errors[0]), "");
    EXPECT_NE(What(errors[1]).find("FOREIGN KEY"), std::string::npos) << What(errors[1]);
    EXPECT_EQ(What(errors[2]), "");
    EXPECT_EQ(b.Rows(), (std::vector<std::string>{"also kept", "kept"}));
    EXPECT_EQ(b.started, 5) << "the held batch, the failed one, then one each";
    std::lock_guard lock(b.writer);
    auto children = b.store.Prepare("SELECT COUNT(*) FROM children");
    children.Step();
    EXPECT_EQ(children.Int(0), 0);
}

TEST(WriteBatches, UngroupedEachRequestIsATransactionOfItsOwnAndARefusalKeepsOnlyTheBatchsStart) {
    std::mutex writer;
    Store store(":memory:");
    store.Exec("CREATE TABLE rows (name TEXT PRIMARY KEY)");
    int started = 0;
    server::WriteBatches batches(writer, store, false, [&](Store& st) {
        ++started;
        st.Prepare("INSERT INTO rows (name) VALUES ('batch " + std::to_string(started) + "')").Run();
        return true;
    });
    batches.Run(Batches::Insert("kept"));
    batches.Run(Batches::Insert("refused", false));
    EXPECT_THROW(batches.Run([](Store& st) -> bool {
        st.Prepare("INSERT INTO rows (name) VALUES ('thrown')").Run();
        throw std::runtime_error("the handler failed");
    }), std::runtime_error);
    EXPECT_EQ(started, 3);
    {
        std::vector<std::string> rows;
        auto st = store.Prepare("SELECT name FROM rows ORDER BY name");
        while (st.Step()) rows.push_back(st.Text(0));
        EXPECT_EQ(rows, (std::vector<std::string>{"batch 1", "batch 2", "batch 3", "kept"}));
    }
    // a conflict gives the whole transaction up, its start too, and reaches the caller to run it again
    EXPECT_THROW(batches.Run([](Store&) -> bool { throw server::StoreConflict("could not serialize"); }),
                 server::StoreConflict);
    auto count = store.Prepare("SELECT COUNT(*) FROM rows");
    count.Step();
    EXPECT_EQ(count.Int(0), 4);
}

// A request alone in its batch, grouped or not, with a batch's start that wrote or did not: what it
// refuses, throws or undoes of its own goes, and the start's writes stay.
TEST(WriteBatches, ALoneRequestLeavesNothingOfItsOwnWhenRefusedAndTheBatchsStartStays) {
    enum class Ends { Kept, Refused, Thrown, UndoneThenKept };
    struct Case {
        const char* name;
        bool grouped;
        bool startWrites;
        Ends ends;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"kept", true, false, Ends::Kept, {"mine"}},
        {"refused", true, false, Ends::Refused, {}},
        {"thrown", true, false, Ends::Thrown, {}},
        {"undone, then kept", true, false, Ends::UndoneThenKept, {"again"}},
        {"kept after a start", true, true, Ends::Kept, {"mine", "start"}},
        {"refused after a start", true, true, Ends::Refused, {"start"}},
        {"thrown after a start", true, true, Ends::Thrown, {"start"}},
        {"undone after a start", true, true, Ends::UndoneThenKept, {"again", "start"}},
        {"ungrouped, refused", false, false, Ends::Refused, {}},
        {"ungrouped, undone", false, false, Ends::UndoneThenKept, {"again"}},
        {"ungrouped, thrown after a start", false, true, Ends::Thrown, {"start"}},
        {"ungrouped, undone after a start", false, true, Ends::UndoneThenKept, {"again", "start"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::mutex writer;
        Store store(":memory:");
        store.Exec("CREATE TABLE rows (name TEXT PRIMARY KEY)");
        int starts = 0;
        server::WriteBatches batches(writer, store, c.grouped, [&](Store& st) {
            const bool writes = c.startWrites && starts++ == 0;
            if (writes) st.Prepare("INSERT INTO rows (name) VALUES ('start')").Run();
            return writes;
        });
        std::string thrown;
        try {
            batches.Run([&](Store& st) {
                st.Prepare("INSERT INTO rows (name) VALUES ('mine')").Run();
                if (c.ends == Ends::Thrown) throw std::runtime_error("the handler failed");
                if (c.ends == Ends::UndoneThenKept) {
                    batches.RollBackRequest(st);
                    st.Prepare("INSERT INTO rows (name) VALUES ('again')").Run();
                }
                return c.ends != Ends::Refused;
            });
        } catch (const std::exception& e) {
            thrown = e.what();
        }
        EXPECT_EQ(thrown, c.ends == Ends::Thrown ? "the handler failed" : "");
        std::vector<std::string> rows;
        auto st = store.Prepare("SELECT name FROM rows ORDER BY name");
        while (st.Step()) rows.push_back(st.Text(0));
        EXPECT_EQ(rows, c.rows);
        // the writer is left with no transaction open: the next request begins its own
        EXPECT_NO_THROW(batches.Run([](Store& st) {
            st.Prepare("INSERT INTO rows (name) VALUES ('next')").Run();
            return true;
        }));
    }
}

TEST(WriteBatches, ARequestTheDatabaseFailsIsAnsweredAsTheServersFailureAndItsCauseIsLogged) {
    servertest::ManualClock clock;
    server::Server s(servertest::Options(clock));
    ASSERT_TRUE(servertest::SignIn(s, "before").ok);
    // every sign-in delivers the mail campaigns into the box
    s.WithStore([](Store& st) {
        st.Exec("DROP TABLE mails");
        return 0;
    });
    std::vector<std::string> errors;
    const int hook = engine::Log::AddHook([&](const std::string& text, const std::string&, engine::LogType type) {
        if (type == engine::LogType::Error) errors.push_back(text);
    });
    engine::Log::SetEcho(false);
    const auto reply = servertest::SignIn(s, "after");
    engine::Log::SetEcho(true);
    engine::Log::RemoveHook(hook);
    EXPECT_FALSE(reply.ok);
    EXPECT_EQ(reply.error.name, "Unknown");
    EXPECT_EQ(reply.error.message.find("mails"), std::string::npos) << "the cause stays in the log: " << reply.error.message;
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("/Client/LoginWithCustomID"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("mails"), std::string::npos) << errors[0]; // the database's own words for it
    // nothing of the failed sign-up stays, and the server goes on
    EXPECT_EQ(s.WithStore([](Store& st) {
        auto count = st.Prepare("SELECT COUNT(*) FROM players");
        count.Step();
        return count.Int(0);
    }), 1);
    EXPECT_TRUE(s.Handle("/Client/GetTime", nlohmann::json::object(), "").ok);
}

} // namespace
