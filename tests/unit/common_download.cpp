/*
 * Checks DownloadToFile, which fetches a URL through the internet service into a local file in
 * reads of 1024 bytes, and the observer it can report to. The tests cover the bytes stored, the
 * reads made, the agent name taken from the program's file name, and the trace line and result for
 * each kind of failure. They also check that every stream and session handle is closed on each
 * path. The observer hears of waits for the server, of the start with the name and an optional
 * length, of the running total after each read and of the end, and it can cancel from a progress
 * or wait callback, which deletes the local file.
 */
#include <gtest/gtest.h>

#include "common/download.h"
#include "platform/errors.h"
#include "tests/fakes/fake_services.h"

namespace {

const std::string Url = "http://mirror.test/files1/ta.key";
const std::string Local = "C:\\Start\\ta.key";

// The i / 256 term shifts the pattern from block to block, so a chunk stored twice or in the wrong
// place would not compare equal.
std::string Bytes(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>((i * 7 + i / 256) & 0xff);  // no repeating 1024-byte block
    }
    return bytes;
}

class DownloadToFileTest : public testing::Test {
protected:
    fakes::FakeServices fake;
    platform::Services s = fake.services();

    // The agent name reported to the internet service is the file-name part of this path.
    void SetUp() override { fake.system.exePath = "C:\\Users\\me\\Downloads\\installer.exe"; }

    // Both counters are back at zero only when every handle that was opened has been closed.
    void ExpectHandlesClosed() {
        EXPECT_EQ(fake.internet.liveStreams, 0);
        EXPECT_EQ(fake.internet.liveSessions, 0);
    }
};

TEST_F(DownloadToFileTest, StoresBodiesByteForByteIn1024ByteReads) {
    struct Case {
        std::size_t size;
        std::size_t chunkLimit;
        std::size_t reads;  // including the final read of 0 bytes
    };
    // Each read asks for 1024 bytes whatever the server then gives: with chunks of 300, a
    // 2500-byte body takes nine reads with data, eight of 300 and one of 100, plus the final empty
    // one, ten in all.
    const Case cases[] = {
        {0, 0, 1},
        {1024, 0, 2},       // exactly one buffer: the next read gives 0 and ends the loop
        {2500, 0, 4},       // 1024 + 1024 + 452
        {2500, 300, 10},    // the server hands out less than asked for
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " bytes, chunks of " << c.chunkLimit);
        fake.internet.serve(Url, Bytes(c.size));
        fake.internet.chunkLimit = c.chunkLimit;
        // The recorded capacities pile up across cases, so they are cleared before each download.
        fake.internet.readCapacities.clear();
        EXPECT_TRUE(common::DownloadToFile(s, Url, Local));
        EXPECT_EQ(fake.files.bytes(Local), Bytes(c.size));
        EXPECT_EQ(fake.internet.readCapacities, std::vector<std::size_t>(c.reads, 1024));
        ExpectHandlesClosed();
    }
}

TEST_F(DownloadToFileTest, UsesTheProgramFileNameAsAgent) {
    fake.internet.serve(Url, "key");
    common::DownloadToFile(s, Url, Local);
    EXPECT_EQ(fake.internet.agents, std::vector<std::string>{"installer.exe"});
    EXPECT_EQ(fake.internet.openedUrls, std::vector<std::string>{Url});
}

TEST_F(DownloadToFileTest, ReplacesAnOlderLongerFile) {
    // The 5000-byte file must end up as only the three new bytes, so the file is emptied rather
    // than overwritten in place.
    fake.files.put(Local, Bytes(5000));
    fake.internet.serve(Url, "new");
    EXPECT_TRUE(common::DownloadToFile(s, Url, Local));
    EXPECT_EQ(fake.files.bytes(Local), "new");
}

TEST_F(DownloadToFileTest, FailuresLeaveAnEmptyOrPartialFileAndReportFalse) {
    struct Case {
        std::string name;
        void (*arrange)(fakes::FakeInternet&);
        std::string expectedBytes;
        std::string reason;  // as the internet service reports it, at the end of the trace line
    };
    // The stale content is gone in every case, even when no connection is made, and a failure on
    // the second read keeps the first 1024 bytes already written.
    const Case cases[] = {
        {"server down", [](fakes::FakeInternet& i) { i.unreachable(Url); }, "", "cannot connect"},
        {"no answer scripted", [](fakes::FakeInternet&) {}, "", "cannot connect"},
        {"HTTP 404: the error page never lands in the file",
         [](fakes::FakeInternet& i) { i.serve(Url, "<html>Not Found</html>", 404); }, "", "HTTP status 404"},
        {"HTTP 500", [](fakes::FakeInternet& i) { i.serve(Url, "<html>Error</html>", 500); }, "", "HTTP status 500"},
        {"root handle fails", [](fakes::FakeInternet& i) {
             i.serve(Url, "key");
             i.rootFails = true;
         }, "", "no root handle"},
        {"a read fails midway", [](fakes::FakeInternet& i) {
             i.serve(Url, Bytes(2500));
             i.failRead(Url, 2);
         }, Bytes(1024), "read 2 failed"},
        {"the first read fails", [](fakes::FakeInternet& i) {
             i.serve(Url, Bytes(2500));
             i.failRead(Url, 1);
         }, "", "read 1 failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh set of services for each case keeps the handles, traces and files of one case
        // out of the next.
        fakes::FakeServices local;
        platform::Services ls = local.services();
        local.files.put(Local, "stale");
        c.arrange(local.internet);
        EXPECT_FALSE(common::DownloadToFile(ls, Url, Local));
        EXPECT_EQ(local.files.bytes(Local), c.expectedBytes);
        EXPECT_EQ(local.internet.liveStreams, 0);
        EXPECT_EQ(local.internet.liveSessions, 0);
        EXPECT_EQ(local.system.traces,
                  std::vector<std::string>{"Download failed: " + Url + " -> " + Local + ": " + c.reason});
    }
}

TEST_F(DownloadToFileTest, ASuccessLeavesNoTrace) {
    fake.internet.serve(Url, "key");
    EXPECT_TRUE(common::DownloadToFile(s, Url, Local));
    EXPECT_TRUE(fake.system.traces.empty());
}

TEST_F(DownloadToFileTest, ALocalFileThatCannotBeCreatedRaisesWithHandlesClosed) {
    fake.internet.serve(Url, "key");
    fake.files.refuseWrite(Local);
    EXPECT_THROW(common::DownloadToFile(s, Url, Local), platform::IoError);
    // No file is left, and the handles are still closed although the call ends with an IoError.
    EXPECT_FALSE(fake.files.has(Local));
    ExpectHandlesClosed();
}

// What an observer was told, in order, as text: "start name length|?", "got n", "wait name", "end".
struct Recorder {
    std::vector<std::string> events;
    std::uint64_t cancelAt = 0;  // cancel once this many bytes have arrived; 0 never
    int cancelAtWait = 0;        // cancel at this wait for the server (1 = the first); 0 never
    int waits = 0;

    common::DownloadObserver observer() {
        return {
            [this](const std::string& name, std::optional<std::uint64_t> length) {
                events.push_back("start " + name + " " + (length ? std::to_string(*length) : "?"));
            },
            [this](std::uint64_t received) {
                events.push_back("got " + std::to_string(received));
                // Returning false cancels: with cancelAt at 2048, "got 1024" goes on and "got
                // 2048" stops.
                return cancelAt == 0 || received < cancelAt;
            },
            [this] { events.push_back("end"); },
            [this](const std::string& name) {
                events.push_back("wait " + name);
                // The count starts at 1, so a cancelAtWait of 0 is never reached; with 2, the
                // first wait goes on and the second cancels.
                return ++waits != cancelAtWait;
            },
        };
    }
};

TEST_F(DownloadToFileTest, TellsTheObserverTheNameTheLengthAndEveryRead) {
    struct Case {
        std::string name;
        bool announced;
        std::size_t size;
        std::size_t chunkLimit;
        std::vector<std::string> events;
    };
    // Each "got" carries the running total, not the size of the read: 1024, 2048, 2500, or with
    // 300-byte chunks 300, 600, 700. An empty body gives no progress event, only a start and an
    // end.
    const Case cases[] = {
        {"announced length", true, 2500, 0, {"start ta.key 2500", "got 1024", "got 2048", "got 2500", "end"}},
        {"no length announced", false, 2500, 0, {"start ta.key ?", "got 1024", "got 2048", "got 2500", "end"}},
        {"short reads", true, 700, 300, {"start ta.key 700", "got 300", "got 600", "got 700", "end"}},
        {"empty body", true, 0, 0, {"start ta.key 0", "end"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.announced) fake.internet.serve(Url, Bytes(c.size));
        else fake.internet.serveWithoutLength(Url, Bytes(c.size));
        fake.internet.chunkLimit = c.chunkLimit;
        Recorder recorder;
        EXPECT_TRUE(common::DownloadToFile(s, Url, Local, recorder.observer()));
        EXPECT_EQ(recorder.events, c.events);
        EXPECT_EQ(fake.files.bytes(Local), Bytes(c.size));
    }
}

TEST_F(DownloadToFileTest, TheObserverHearsOfNoDownloadThatNeverOpenedAndOfTheEndOfAFailedOne) {
    Recorder recorder;
    fake.internet.unreachable(Url);
    EXPECT_FALSE(common::DownloadToFile(s, Url, Local, recorder.observer()));
    // A download that never opened gets neither a start nor an end.
    EXPECT_TRUE(recorder.events.empty());

    fake.internet.serve(Url, Bytes(2500));
    fake.internet.failRead(Url, 2);
    EXPECT_FALSE(common::DownloadToFile(s, Url, Local, recorder.observer()));
    // After a failed second read the observer still hears the end.
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"start ta.key 2500", "got 1024", "end"}));
}

TEST_F(DownloadToFileTest, ACancelledDownloadFailsAndDeletesThePartialFile) {
    fake.files.put(Local, "stale");
    fake.internet.serve(Url, Bytes(5000));
    Recorder recorder;
    recorder.cancelAt = 2048;
    EXPECT_FALSE(common::DownloadToFile(s, Url, Local, recorder.observer()));
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"start ta.key 5000", "got 1024", "got 2048", "end"}));
    EXPECT_FALSE(fake.files.has(Local));
    // Cancelling at 2048 prevents a third read, and the older stale file is deleted along with the
    // partial one.
    EXPECT_EQ(fake.internet.readCapacities.size(), 2u);
    EXPECT_EQ(fake.system.traces, std::vector<std::string>{"Download cancelled: " + Url + " -> " + Local});
    ExpectHandlesClosed();
}

}  // namespace

// A server that accepts and says nothing for a while: the observer hears of the wait before any
// byte (so a window can show and offer Cancel), and a Cancel then ends the download at once.
TEST_F(DownloadToFileTest, AServerThatKeepsTheCallerWaitingIsHeardOfAndCanBeCancelled) {
    struct Case {
        std::string name;
        int cancelAtWait;
        bool fetched;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {"waited out", 0, true, {"wait ta.key", "wait ta.key", "wait ta.key", "start ta.key 10", "got 10", "end"}},
        {"cancelled while waiting", 2, false, {"wait ta.key", "wait ta.key", "end"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake.internet.serve(Url, Bytes(10));
        // Three waits pass before the server answers, so the first case hears three waits before
        // the start. In the second case the callback refuses the second wait, and the observer
        // hears the end with no start.
        fake.internet.answerAfterWaits(Url, 3);
        // The fixture's trace list is shared by both cases, so it is cleared to see only the trace
        // of this case.
        fake.system.traces.clear();
        Recorder recorder;
        recorder.cancelAtWait = c.cancelAtWait;
        EXPECT_EQ(common::DownloadToFile(s, Url, Local, recorder.observer()), c.fetched);
        EXPECT_EQ(recorder.events, c.events);
        EXPECT_EQ(fake.files.exists(Local), c.fetched) << "a cancelled download leaves no file";
        EXPECT_EQ(fake.system.traces.empty(), c.fetched);
        if (!c.fetched) {
            EXPECT_EQ(fake.system.traces.front(), "Download cancelled: " + Url + " -> " + Local);
        }
        EXPECT_EQ(fake.internet.liveStreams, 0);
        EXPECT_EQ(fake.internet.liveSessions, 0);
    }
}
