/*
 * Tests the typed key/value preference store: reads and writes, survival of a reopen or a killed
 * process, damaged files, transactions, fault injection and threads. PreferenceStore is a single
 * process-wide store behind static calls, so opening one replaces the current one and the fixture
 * closes it after each test. Many tests write, close, reopen the file and read again, so that the
 * answer comes from disk and not from memory. Others patch the closed file's bytes or fork a child
 * that dies mid-work, to reach states an orderly close would not leave. Log counts are checked as
 * part of the behaviour.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <fstream>
#include <iterator>
#include <random>
#include <thread>

#include "platform/core/Log.h"
#include "platform/core/Os.h"
#include "platform/store/Preferences.h"
#include "support/TempFolder.h"

namespace {
// Binary mode keeps every byte as stored, including zero bytes. A file that cannot be opened gives
// an empty string.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The stream closes on return, so the bytes are written out before the caller opens the file
// again.
void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Rewrites bytes of a closed store file in place; the stored page layout keeps record text verbatim.
void PatchFile(const std::filesystem::path& path, const std::string& from, const std::string& to) {
    // Equal lengths keep every later offset in the database file valid. A failed ASSERT returns
    // from this helper only; the calling test carries on.
    ASSERT_EQ(from.size(), to.size());
    std::string bytes = ReadFile(path);
    // Only the first match is changed, so the searched text should be distinctive.
    size_t at = bytes.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    bytes.replace(at, from.size(), to);
    WriteFile(path, bytes);
}

// Finds the files that Open moved out of the way. Calling rfind with position 0 can match only at
// the start, which makes it a prefix test.
std::vector<std::string> AsideFiles(const std::filesystem::path& folder) {
    std::vector<std::string> found;
    for (auto& name : Os::ListDirectory(folder))
        if (name.rfind(std::string(PreferenceStore::FileName) + ".corrupt-", 0) == 0) found.push_back(name);
    return found;
}

class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override { Log::SetConsoleEnabled(false); }
    // This runs even after a fatal assertion, and before _folder is destroyed, so the store lets
    // go of its file before the folder goes away.
    void TearDown() override {
        PreferenceStore::Close();
        Log::SetConsoleEnabled(true);
    }
    std::filesystem::path File() const { return _folder / PreferenceStore::FileName; }

    // Each test gets its own fixture object and so its own folder; no store file carries over
    // between tests.
    TempFolder _folder;
};
}  // namespace

TEST_F(PreferencesTest, ValuesByTypeWithDefaultsOnMismatch) {
    PreferenceStore::OpenInMemory();
    PreferenceStore::SetInt("i", 7);
    PreferenceStore::SetFloat("f", 2.5f);
    PreferenceStore::SetString("s", "text");

    EXPECT_EQ(PreferenceStore::GetInt("i"), 7);
    EXPECT_EQ(PreferenceStore::GetFloat("f"), 2.5f);
    EXPECT_EQ(PreferenceStore::GetString("s"), "text");

    // A read of another type gives the caller's default, as if the key were absent.
    EXPECT_EQ(PreferenceStore::GetInt("f", -1), -1);
    EXPECT_EQ(PreferenceStore::GetInt("s", -1), -1);
    // An int is not widened to a float: the stored 7 is ignored and the default 9 comes back.
    EXPECT_EQ(PreferenceStore::GetFloat("i", 9.f), 9.f);
    EXPECT_EQ(PreferenceStore::GetString("i", "d"), "d");
    EXPECT_EQ(PreferenceStore::GetInt("missing", 3), 3);
    EXPECT_EQ(PreferenceStore::GetString("missing"), "");

    // A write of another type replaces the value and its type.
    PreferenceStore::SetString("i", "now text");
    EXPECT_EQ(PreferenceStore::GetInt("i", -1), -1);
    EXPECT_EQ(PreferenceStore::GetString("i"), "now text");
}

TEST_F(PreferencesTest, HasDeleteAndDeleteAll) {
    PreferenceStore::OpenInMemory();
    PreferenceStore::SetInt("a", 1);
    PreferenceStore::SetInt("b", 2);
    EXPECT_TRUE(PreferenceStore::HasKey("a"));
    PreferenceStore::DeleteKey("a");
    EXPECT_FALSE(PreferenceStore::HasKey("a"));
    EXPECT_EQ(PreferenceStore::GetInt("a", 5), 5);
    // Deleting an absent key has no effect on the others, so "b" is still there.
    PreferenceStore::DeleteKey("never there");
    EXPECT_TRUE(PreferenceStore::HasKey("b"));
    PreferenceStore::DeleteAll();
    EXPECT_FALSE(PreferenceStore::HasKey("b"));
}

TEST_F(PreferencesTest, ReopenReplacesTheInMemoryStoreAndNothingOpenedNeedsNoSetup) {
    LogCapture log;
    // Closing is allowed when nothing is open; here it makes sure the next call starts with no
    // store.
    PreferenceStore::Close();
    PreferenceStore::SetInt("k", 1);  // no store opened: an in-memory one comes up silently
    EXPECT_EQ(PreferenceStore::GetInt("k"), 1);
    // An empty path is how an in-memory store is recognised.
    EXPECT_TRUE(PreferenceStore::CurrentPath().empty());
    PreferenceStore::OpenInMemory();
    // Opening explicitly starts an empty store and does not take over the values of the one that
    // came up by itself.
    EXPECT_FALSE(PreferenceStore::HasKey("k"));
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(PreferencesTest, ValuesSurviveCloseAndReopen) {
    // The key reads as SQL and the value holds a newline, quotes, multi-byte UTF-8 and a zero
    // byte. Both come back intact only if they are passed as data with a length, not pasted into a
    // statement or cut at the zero.
    const std::string hostileKey = "'); DROP TABLE prefs; --";
    const std::string text = std::string("multi\nline \"quoted\" \xE4\xB8\x8D\xE8\xB6\xB3 ") + '\0' + "tail";
    ASSERT_TRUE(PreferenceStore::Open(File()));
    EXPECT_EQ(PreferenceStore::CurrentPath(), File());
    PreferenceStore::SetInt("Money", 2147483647);
    // The smallest int is written as a subtraction because 2147483648 does not fit an int, so
    // negating that literal would involve a wider type.
    PreferenceStore::SetInt("Neg", -2147483647 - 1);
    PreferenceStore::SetFloat("Volume", 0.1f);
    // Infinity is a legal value and must round-trip, unlike NaN.
    PreferenceStore::SetFloat("Far", -INFINITY);
    PreferenceStore::SetString(hostileKey, text);
    PreferenceStore::SetInt("Gone", 1);
    PreferenceStore::DeleteKey("Gone");
    PreferenceStore::SetInt("Changed", 1);
    // The key changes from int to text, and the file has to hold the new type as well as the new
    // value.
    PreferenceStore::SetString("Changed", "two");
    PreferenceStore::Close();

    ASSERT_TRUE(PreferenceStore::Open(File()));
    EXPECT_EQ(PreferenceStore::GetInt("Money"), 2147483647);
    EXPECT_EQ(PreferenceStore::GetInt("Neg"), -2147483647 - 1);
    EXPECT_EQ(PreferenceStore::GetFloat("Volume"), 0.1f);
    EXPECT_EQ(PreferenceStore::GetFloat("Far"), -INFINITY);
    EXPECT_EQ(PreferenceStore::GetString(hostileKey), text);
    EXPECT_FALSE(PreferenceStore::HasKey("Gone"));
    EXPECT_EQ(PreferenceStore::GetString("Changed"), "two");

    // Clearing has to reach the file too, which the reopen below confirms.
    PreferenceStore::DeleteAll();
    PreferenceStore::Close();
    ASSERT_TRUE(PreferenceStore::Open(File()));
    EXPECT_FALSE(PreferenceStore::HasKey("Money"));
}

TEST_F(PreferencesTest, NanIsRefusedAndTheOldValueKept) {
    LogCapture log;
    ASSERT_TRUE(PreferenceStore::Open(File()));
    PreferenceStore::SetFloat("f", 1.5f);
    // SQLite turns a bound NaN into NULL, which a NOT NULL value column cannot hold. The write is
    // refused with one error, and 1.5 stays both in memory and on file.
    PreferenceStore::SetFloat("f", NAN);
    EXPECT_EQ(PreferenceStore::GetFloat("f"), 1.5f);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    PreferenceStore::Close();
    ASSERT_TRUE(PreferenceStore::Open(File()));
    EXPECT_EQ(PreferenceStore::GetFloat("f"), 1.5f);
}

TEST_F(PreferencesTest, WriteSurvivesTheProcessBeingKilledRightAfter) {
    // An SQLite connection must not be carried across fork, so the store is closed first and the
    // child opens its own.
    PreferenceStore::Close();
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        PreferenceStore::Open(File());
        PreferenceStore::SetInt("Gold", 4242);
        PreferenceStore::SetString("PlayerEquipmentData", "{\"slot\":1}");
        // SIGKILL cannot be caught, so no destructor, Close or flush runs. What the parent finds
        // is what each Set call had already handed to the system by the time it returned.
        raise(SIGKILL);
        // Reached only if the signal failed. _exit skips the exit handlers inherited from the
        // parent, and the WIFSIGNALED check then fails the test.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(WTERMSIG(status), SIGKILL);

    LogCapture log;
    ASSERT_TRUE(PreferenceStore::Open(File()));
    EXPECT_EQ(PreferenceStore::GetInt("Gold"), 4242);
    EXPECT_EQ(PreferenceStore::GetString("PlayerEquipmentData"), "{\"slot\":1}");
    // Recovering after the kill is an ordinary open and must not be logged as an error.
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(PreferencesTest, FlushKeepsValuesAndStoreUsable) {
    ASSERT_TRUE(PreferenceStore::Open(File()));
    // The key name is long and distinctive because the raw bytes of the file are searched for it.
    PreferenceStore::SetInt("FlushedKey", 1);
    // Committed writes sit in the journal until a checkpoint moves them into the main file.
    EXPECT_EQ(ReadFile(File()).find("FlushedKey"), std::string::npos);
    PreferenceStore::Flush();
    EXPECT_NE(ReadFile(File()).find("FlushedKey"), std::string::npos);
    // A write after Flush shows that the checkpoint left the connection working; the sum 1 + 2 = 3
    // below needs both values.
    PreferenceStore::SetInt("b", 2);
    PreferenceStore::Close();
    ASSERT_TRUE(PreferenceStore::Open(File()));
    EXPECT_EQ(PreferenceStore::GetInt("FlushedKey") + PreferenceStore::GetInt("b"), 3);
}

namespace {
// One way to spoil a store file: name labels the failure trace, and make receives the path at
// which to leave the file.
struct UnusableFile {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
};

// The fixed seed gives the same bytes on every run, so a failure can be repeated.
std::string RandomBytes(size_t n) {
    std::mt19937 rng(12345);
    std::string bytes(n, '\0');
    for (auto& b : bytes) b = static_cast<char>(rng() & 0xff);
    return bytes;
}

// Produces a sound SQLite database whose table has the wrong columns. The store must be closed
// before patching, so that the table definition is in the main file and nobody holds it open.
void MakeWrongSchema(const std::filesystem::path& file) {
    ASSERT_TRUE(PreferenceStore::Open(file));
    PreferenceStore::SetInt("old", 1);
    PreferenceStore::Close();
    // SQLite keeps the CREATE TABLE text in the file and reads the column names from it, so
    // changing one letter there renames the column.
    PatchFile(file, "value NOT NULL", "vxlue NOT NULL");
}
}  // namespace

TEST_F(PreferencesTest, UnusableFileIsMovedAsideAndReplacedByAFreshStore) {
    const UnusableFile cases[] = {
        {"random bytes", [](auto& f) { WriteFile(f, RandomBytes(8192)); }},
        {"short text", [](auto& f) { WriteFile(f, "this is not a database at all, just some text\n"); }},
        {"wrong columns", MakeWrongSchema},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        auto file = folder / PreferenceStore::FileName;
        // The file is spoiled before LogCapture exists, so messages from this step do not enter
        // the count of errors below.
        c.make(file);
        const std::string before = ReadFile(file);

        LogCapture log;
        EXPECT_TRUE(PreferenceStore::Open(file));
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "moved it to"));
        // Only the "wrong columns" case ever stored "old"; its value stays in the file moved aside
        // and is not carried over.
        EXPECT_FALSE(PreferenceStore::HasKey("old"));

        auto aside = AsideFiles(folder.Path());
        ASSERT_EQ(aside.size(), 1u);
        // The file is moved byte for byte, so whatever it held can still be recovered from it.
        EXPECT_EQ(ReadFile(folder / aside[0]), before);

        // The fresh store is a real file store.
        PreferenceStore::SetInt("new", 5);
        PreferenceStore::Close();
        ASSERT_TRUE(PreferenceStore::Open(file));
        EXPECT_EQ(PreferenceStore::GetInt("new"), 5);
        // Still one file aside: the second Open accepted the fresh store and did not replace it
        // again.
        EXPECT_EQ(AsideFiles(folder.Path()).size(), 1u);
        PreferenceStore::Close();
    }
}

TEST_F(PreferencesTest, BadRowsAreSkippedAndLeftStored) {
    ASSERT_TRUE(PreferenceStore::Open(File()));
    PreferenceStore::SetString("good", "kept");
    PreferenceStore::SetString("bad", "zzzzzz");
    PreferenceStore::Close();
    // A row's key, type and value lie next to each other in the file, as "bad" + "text" +
    // "zzzzzz". The patch turns the type into "tent", which the store does not know, while the
    // database itself stays well formed.
    PatchFile(File(), "badtextzzzzzz", "badtentzzzzzz");

    LogCapture log;
    ASSERT_TRUE(PreferenceStore::Open(File()));
    EXPECT_EQ(PreferenceStore::GetString("good"), "kept");
    EXPECT_FALSE(PreferenceStore::HasKey("bad"));
    EXPECT_EQ(log.Count("skipped stored key \"bad\""), 1);
    // One message in total: a single bad row does not condemn the file, so no error is logged and
    // nothing is moved aside.
    EXPECT_EQ(log.Entries().size(), 1u);
    EXPECT_TRUE(AsideFiles(_folder.Path()).empty());
    PreferenceStore::Close();
    // The damaged row is still on file after an open and a close, so skipping it does not delete
    // it.
    EXPECT_NE(ReadFile(File()).find("badtentzzzzzz"), std::string::npos);
}

TEST_F(PreferencesTest, UnopenableFileFallsBackToMemoryAndLeavesItAlone) {
    // A folder where the file should be: SQLite cannot open it, and it is not ours to move.
    std::filesystem::create_directories(File());
    LogCapture log;
    // False means the file is not in use, yet the store still works: the calls below run against
    // memory and CurrentPath is empty.
    EXPECT_FALSE(PreferenceStore::Open(File()));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(std::filesystem::is_directory(File()));
    PreferenceStore::SetInt("k", 3);
    EXPECT_EQ(PreferenceStore::GetInt("k"), 3);
    EXPECT_TRUE(PreferenceStore::CurrentPath().empty());
}

TEST_F(PreferencesTest, WritesFromSeveralThreadsAllLand) {
    ASSERT_TRUE(PreferenceStore::Open(File()));
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            // Each thread writes 100 keys of its own, 400 in all, so no write can hide the loss of
            // another.
            for (int i = 0; i < 100; ++i) {
                PreferenceStore::SetInt(fmt::format("t{}_{}", t, i), i);
                // Reads the next thread's key while that thread may be writing it. The result
                // depends on timing and is ignored; the point is to mix reads with writes.
                PreferenceStore::GetInt(fmt::format("t{}_{}", (t + 1) % 4, i));
            }
        });
    for (auto& th : threads) th.join();
    PreferenceStore::Close();
    ASSERT_TRUE(PreferenceStore::Open(File()));
    // The default of -1 tells a lost key from the stored value 0.
    for (int t = 0; t < 4; ++t)
        for (int i = 0; i < 100; ++i) ASSERT_EQ(PreferenceStore::GetInt(fmt::format("t{}_{}", t, i), -1), i);
}

TEST_F(PreferencesTest, TransactionIsStoredWholeOrNotAtAll) {
    ASSERT_TRUE(PreferenceStore::Open(File()));
    PreferenceStore::SetInt("Money", 100);
    PreferenceStore::SetInt("Gone", 1);
    {
        PreferenceTransaction t;
        PreferenceStore::SetInt("Money", 50);
        PreferenceStore::SetInt("Purchase_K", 1);
        // A deletion is pending like any other write, so leaving the scope brings "Gone" back.
        PreferenceStore::DeleteKey("Gone");
        EXPECT_EQ(PreferenceStore::GetInt("Money"), 50);  // reads see the pending writes
        // Left without Commit: undone in memory and on file.
    }
    EXPECT_EQ(PreferenceStore::GetInt("Money"), 100);
    EXPECT_FALSE(PreferenceStore::HasKey("Purchase_K"));
    EXPECT_TRUE(PreferenceStore::HasKey("Gone"));
    {
        PreferenceTransaction t;
        PreferenceStore::SetInt("Money", 50);
        PreferenceStore::SetInt("Purchase_K", 1);
        // Wiping everything and then writing again makes the undo restore removed keys as well as
        // changed ones: Money returns to 100, not 40 or 50.
        PreferenceStore::DeleteAll();
        PreferenceStore::SetInt("Money", 40);
        t.Rollback();
        EXPECT_EQ(PreferenceStore::GetInt("Money"), 100);
        EXPECT_TRUE(PreferenceStore::HasKey("Gone"));
        // Rollback ends the transaction, so a later Commit has nothing to store and reports false.
        EXPECT_FALSE(t.Commit());
    }
    EXPECT_TRUE(PreferenceStore::Atomically([] {
        PreferenceStore::SetInt("Money", 50);
        PreferenceStore::SetInt("Purchase_K", 1);
    }));
    // The exception does not escape Atomically: it undoes the write and becomes a false result, so
    // Money stays 50 and not 0 after the reopen.
    EXPECT_FALSE(PreferenceStore::Atomically([] {
        PreferenceStore::SetInt("Money", 0);
        throw std::runtime_error("price lookup failed");
    }));
    PreferenceStore::Close();
    ASSERT_TRUE(PreferenceStore::Open(File()));
    EXPECT_EQ(PreferenceStore::GetInt("Money"), 50);
    EXPECT_EQ(PreferenceStore::GetInt("Purchase_K"), 1);
}

TEST_F(PreferencesTest, NestedTransactionsFoldIntoTheOutermost) {
    TempFolder copy;
    ASSERT_TRUE(PreferenceStore::Open(File()));
    {
        PreferenceTransaction outer;
        PreferenceStore::SetInt("a", 1);
        {
            PreferenceTransaction inner;
            PreferenceStore::SetInt("b", 2);
            // True here is provisional: "b" joins the outer transaction's pending writes and
            // reaches the file only with the outer commit.
            EXPECT_TRUE(inner.Commit());
        }
        {
            // Leaving this scope undoes its own writes only. "a" goes back from 9 to 1, the outer
            // transaction's pending value, and is not removed.
            PreferenceTransaction undone;
            PreferenceStore::SetInt("a", 9);
            PreferenceStore::SetInt("c", 3);
        }
        EXPECT_EQ(PreferenceStore::GetInt("a"), 1);
        EXPECT_FALSE(PreferenceStore::HasKey("c"));
        // Nothing is on file before the outermost commit: a copy of the files taken now has none of it.
        std::filesystem::copy(_folder.Path(), copy.Path(), std::filesystem::copy_options::recursive |
                                                               std::filesystem::copy_options::overwrite_existing);
        EXPECT_TRUE(outer.Commit());
    }
    PreferenceStore::Close();
    ASSERT_TRUE(PreferenceStore::Open(File()));
    EXPECT_EQ(PreferenceStore::GetInt("a"), 1);
    EXPECT_EQ(PreferenceStore::GetInt("b"), 2);
    EXPECT_FALSE(PreferenceStore::HasKey("c"));
    // Opening the copy replaces the current store. The whole folder was copied, journal included,
    // so a batch committed early would show up here.
    ASSERT_TRUE(PreferenceStore::Open(copy / PreferenceStore::FileName));
    EXPECT_FALSE(PreferenceStore::HasKey("a"));
    EXPECT_FALSE(PreferenceStore::HasKey("b"));
}

TEST_F(PreferencesTest, AKillInsideATransactionLeavesNoneOfIt) {
    // Kill the writer at every write of a batch: on restart the batch is there whole or not at all.
    const int keys = 4;
    // With 4 keys, n runs from 1 to 5: the four Set calls are writes 1 to 4 and the commit is
    // write 5.
    for (int n = 1; n <= keys + 1; ++n) {
        SCOPED_TRACE(n);
        TempFolder folder;
        const auto file = folder / PreferenceStore::FileName;
        PreferenceStore::Close();
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            PreferenceStore::Open(file);
            PreferenceStore::SetInt("before", 1);
            // Armed after "before" is stored, so that write is not counted and must survive every
            // round.
            PreferenceStore::FailAfterWrites(n, [] { raise(SIGKILL); });
            PreferenceTransaction t;
            for (int k = 0; k < keys; ++k) PreferenceStore::SetInt("k" + std::to_string(k), k);
            t.Commit();
            // Reached only if the fault never fired; the parent then sees a normal exit and the
            // WIFSIGNALED check fails.
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status));
        ASSERT_TRUE(PreferenceStore::Open(file));
        EXPECT_EQ(PreferenceStore::GetInt("before"), 1);
        int present = 0;
        for (int k = 0; k < keys; ++k) present += PreferenceStore::HasKey("k" + std::to_string(k)) ? 1 : 0;
        // Killed after a statement inside the batch: none of it; right after its commit: all of it.
        EXPECT_EQ(present, n <= keys ? 0 : keys);
    }
}

TEST_F(PreferencesTest, QuietFaultStopsTheFileAtTheNthWrite) {
    ASSERT_TRUE(PreferenceStore::Open(File()));
    // The difference from this starting value is used because the counter need not be at zero
    // here.
    const int64_t start = PreferenceStore::WriteCount();
    // With no callback the fault is silent: writes 1 and 2 reach the file, and later ones change
    // memory only.
    PreferenceStore::FailAfterWrites(2);
    PreferenceStore::SetInt("one", 1);
    PreferenceStore::SetInt("two", 2);
    PreferenceStore::SetInt("three", 3);  // after the fault: in memory only
    EXPECT_EQ(PreferenceStore::GetInt("three"), 3);
    // The third Set is not counted, since it never reached the file.
    EXPECT_EQ(PreferenceStore::WriteCount() - start, 2);
    PreferenceStore::Close();
    ASSERT_TRUE(PreferenceStore::Open(File()));
    EXPECT_EQ(PreferenceStore::GetInt("two"), 2);
    EXPECT_FALSE(PreferenceStore::HasKey("three"));

    // Mid-transaction: the batch is lost with the connection.
    PreferenceStore::FailAfterWrites(1);
    {
        PreferenceTransaction t;
        // This is the first write after arming, so the file side stops here with the transaction
        // still open. Its commit never reaches the file, and "a" is lost along with "b".
        PreferenceStore::SetInt("a", 1);
        PreferenceStore::SetInt("b", 2);
        EXPECT_TRUE(t.Commit());  // as far as the game can tell
    }
    PreferenceStore::Close();
    ASSERT_TRUE(PreferenceStore::Open(File()));
    EXPECT_FALSE(PreferenceStore::HasKey("a"));
    EXPECT_FALSE(PreferenceStore::HasKey("b"));
}

TEST_F(PreferencesTest, OtherThreadsWaitForAnOpenTransaction) {
    ASSERT_TRUE(PreferenceStore::Open(File()));
    std::atomic<bool> started{false};
    std::thread other;
    {
        PreferenceTransaction t;
        PreferenceStore::SetInt("mine", 1);
        other = std::thread([&] {
            started = true;
            PreferenceStore::SetInt("theirs", 2);
        });
        while (!started) std::this_thread::yield();
        // The flag only says the thread is about to write; the pause gives it time to reach the
        // store and wait there. If it is late, it writes after the rollback and the expected
        // result is the same.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // Rolling back must not take the other thread's write with it.
        t.Rollback();
    }
    // Joining before the transaction ended would never return, because the other thread is waiting
    // for it to end.
    other.join();
    PreferenceStore::Close();
    ASSERT_TRUE(PreferenceStore::Open(File()));
    EXPECT_FALSE(PreferenceStore::HasKey("mine"));
    EXPECT_EQ(PreferenceStore::GetInt("theirs"), 2);
}

TEST_F(PreferencesTest, AValueReadAsAnotherTypeWarnsOnceNamingTheKey) {
    LogCapture log;
    PreferenceStore::OpenInMemory();
    PreferenceStore::SetString("currency_Money", "905");
    EXPECT_EQ(PreferenceStore::GetInt("currency_Money", 7), 7);
    // The second read gets the default again but adds no warning. The text "905" is not parsed as
    // a number in either read.
    EXPECT_EQ(PreferenceStore::GetInt("currency_Money", 7), 7);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"currency_Money\" is stored as text, not int"));
}

TEST_F(PreferencesTest, AStoreThatCannotTakeAWriteFailsToOpen) {
    // Each place function sets up its obstacle in the folder and returns the path to open; reason
    // is the text expected in LastOpenError.
    const struct {
        const char* name;
        std::function<std::filesystem::path(const TempFolder&)> place;
        const char* reason;
    } cases[] = {
        {"folder is a file",
         [](const TempFolder& f) {
             // The parent of the store path is a regular file, so no folder can be created or used
             // there.
             WriteFile(f / "file", "x");
             return f / "file" / PreferenceStore::FileName;
         },
         "not a folder"},
        {"file is a folder",
         [](const TempFolder& f) {
             std::filesystem::create_directories(f / PreferenceStore::FileName);
             return f / PreferenceStore::FileName;
         },
         "could not open"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        LogCapture log;
        EXPECT_FALSE(PreferenceStore::Open(c.place(folder)));
        EXPECT_NE(PreferenceStore::LastOpenError().find(c.reason), std::string::npos) << PreferenceStore::LastOpenError();
    }
    // A full disk: the file may not grow by a page.
    TempFolder folder;
    pid_t child = fork();
    if (child == 0) {
        // By default this signal kills a process that writes past its file size limit. Ignored,
        // the write fails with an error instead, which the store can report.
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = {1024, 1024};
        // The limit applies to the child alone; the parent's files can still grow.
        setrlimit(RLIMIT_FSIZE, &limit);
        Log::SetConsoleEnabled(false);
        const bool opened = PreferenceStore::Open(folder / PreferenceStore::FileName);
        // Expectations recorded in the child would not reach the parent, so the verdict travels as
        // the exit code: 0 only if Open failed and gave a reason.
        _exit(!opened && !PreferenceStore::LastOpenError().empty() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(PreferenceStore::Open(File()));
    // A successful open clears the reason left by the failed ones above.
    EXPECT_TRUE(PreferenceStore::LastOpenError().empty());
}
