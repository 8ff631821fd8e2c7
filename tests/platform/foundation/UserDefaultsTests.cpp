/*
 * Tests UserDefaults, the key-value store kept in a plist file. The tests cover reads of absent
 * keys, changes reread by a fresh object, two objects on one file keeping each other's keys, and
 * another process's change reaching the shared standard instance. ChangeCounter counts
 * kDidChangeNotification posts on the default NotificationCenter. That count shows that each real
 * change posts once and that a change to nothing posts nothing.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/support/Patience.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TemporaryFolder.h"

using namespace platform;

namespace {

// The observer captures `this` and stays registered from construction until the destructor removes
// the token, so counts go to this object only during that span.
struct ChangeCounter {
    ChangeCounter()
        : token(NotificationCenter::defaultCenter().addObserver(
              UserDefaults::kDidChangeNotification, [this](const Notification&) { ++count; })) {}
    ~ChangeCounter() { NotificationCenter::defaultCenter().removeObserver(token); }
    int count = 0;
    NotificationCenter::Token token;
};

}  // namespace

TEST(UserDefaults, AbsentKeysReadAsZeroAndNothing) {
    // nullopt gives a store with no file; absent keys read as 0, 0.0, false and empty results.
    UserDefaults defaults(std::nullopt);
    EXPECT_EQ(defaults.integerForKey("isPUA"), 0);
    EXPECT_EQ(defaults.floatForKey("fontSize"), 0.0);
    EXPECT_FALSE(defaults.boolForKey("x"));
    EXPECT_FALSE(defaults.stringForKey("fontName"));
    EXPECT_FALSE(defaults.objectForKey("bgColor"));
}

TEST(UserDefaults, ChangesPersistAndPostANotice) {
    TemporaryFolder folder;
    auto file = folder.path() / "quillora" / "defaults.plist";
    ChangeCounter changes;
    {
        UserDefaults defaults(file);
        defaults.setInteger(1, "isPUA");
        defaults.setObject(Value("Noto Sans Mongolian"), "fontName");
        defaults.setFloat(18.5, "fontSize");
        EXPECT_EQ(changes.count, 3);
        // Removing a key that was never set changes nothing, so no notice is posted and the count
        // stays 3.
        defaults.removeObjectForKey("missing");  // nothing changed, nothing posted
        EXPECT_EQ(changes.count, 3);
    }
    UserDefaults reread(file);
    EXPECT_EQ(reread.integerForKey("isPUA"), 1);
    EXPECT_EQ(reread.stringForKey("fontName"), "Noto Sans Mongolian");
    EXPECT_DOUBLE_EQ(reread.floatForKey("fontSize"), 18.5);
    reread.removeObjectForKey("isPUA");
    // The removal is written to the file at once: a new object on the same file reads isPUA as 0.
    EXPECT_EQ(UserDefaults(file).integerForKey("isPUA"), 0);
}

TEST(UserDefaults, TwoWritersOfOneFileKeepEachOthersKeys) {
    TemporaryFolder folder;
    auto file = folder.path() / "defaults.plist";
    UserDefaults first(file), second(file);
    // Both objects read the file before either writes, so second's write must keep first's key
    // rather than write back its own older copy; third then sees a=1 and b=2.
    first.integerForKey("a");  // both have read the (empty) file
    second.integerForKey("a");
    first.setInteger(1, "a");
    second.setInteger(2, "b");
    UserDefaults third(file);
    EXPECT_EQ(third.integerForKey("a"), 1);
    EXPECT_EQ(third.integerForKey("b"), 2);
}

TEST(UserDefaults, AnotherProcessesChangeReachesTheMonitorAndPostsOnce) {
    TemporaryFolder folder;
    ScopedEnvironment config("XDG_CONFIG_HOME", folder.path().string());
    Bundle::setMain("quillora", "org.example.quillora");
    // Resetting rebuilds the standard instance under the temporary XDG_CONFIG_HOME and the bundle
    // set above, which puts its file at quillora/defaults.plist there.
    UserDefaults::resetStandardUserDefaults();
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    EXPECT_EQ(defaults.file(), folder.path() / "quillora" / "defaults.plist");
    EXPECT_EQ(defaults.integerForKey("isPUA"), 0);
    ChangeCounter changes;

    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        UserDefaults other(folder.path() / "quillora" / "defaults.plist");
        other.setInteger(1, "isPUA");
        // _exit ends the child without running exit handlers or the static destructors copied from
        // the test process.
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));

    // The file monitor reports in its own time.
    waitUntil([&] { return changes.count > 0; });
    EXPECT_EQ(changes.count, 1);
    EXPECT_EQ(defaults.integerForKey("isPUA"), 1);
    // Further monitor events for the same content change nothing and post nothing.
    RunLoop::mainRunLoop().runUntilDate(Date::now().dateByAddingTimeInterval(0.2));
    EXPECT_EQ(changes.count, 1);
    // Resetting again leaves no standard instance tied to the temporary folder, which is deleted
    // when the test ends.
    UserDefaults::resetStandardUserDefaults();
}
