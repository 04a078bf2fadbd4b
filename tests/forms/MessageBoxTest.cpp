/*
 * Tests that runHandler turns a handler's exception into a false result, with an error message
 * unless it is a SilentAbort, and that message recorders can be nested. A MessageRecorder collects
 * messages while it lives, so scope decides which one receives them.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "MessageRecorder.h"
#include "forms/MessageBox.h"

namespace norva::forms {
namespace {

using norva::test::MessageRecorder;

TEST(RunHandler, SilentAbortIsQuietAndOtherErrorsAreShown) {
    MessageRecorder messages;
    EXPECT_TRUE(runHandler([] {}));
    EXPECT_FALSE(runHandler([] { throw SilentAbort(); }));
    EXPECT_TRUE(messages.shown.empty());

    EXPECT_FALSE(runHandler([] { throw std::runtime_error("Data inválida"); }));
    // An int carries no text of its own, so the test only asks that some message appears.
    EXPECT_FALSE(runHandler([] { throw 42; }));
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[0].text, QString::fromUtf8("Data inválida"));
    EXPECT_EQ(messages.shown[0].icon, MessageIcon::Error);
    EXPECT_FALSE(messages.shown[1].text.isEmpty());
    EXPECT_EQ(messages.shown[1].icon, MessageIcon::Error);
}

TEST(MessageHook, NestedHooksRestoreTheOuterOne) {
    MessageRecorder outer;
    {
        MessageRecorder inner;
        showMessage("Aviso", MessageIcon::Warning);
        ASSERT_EQ(inner.shown.size(), 1u);
        EXPECT_EQ(inner.shown[0].icon, MessageIcon::Warning);
    }
    // The inner recorder is gone by now, so this message must reach the outer one.
    showMessage("Informação", MessageIcon::Information);
    ASSERT_EQ(outer.shown.size(), 1u);
    EXPECT_EQ(outer.shown[0].text, "Informação");
}

}  // namespace
}  // namespace norva::forms
