// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QWidget>

#include "controls/browse_for_folders.h"
#include "tests/support/fake_services.h"

namespace glyphveil {
namespace {

TEST(BrowseFolderTest, OpensOnTheStartFolderAndReturnsTheChoiceOrNothing) {
    test::InstalledFakes fakes;
    QWidget owner;
    const QString title = QStringLiteral("保存先を選択してください。");
    // Only one answer is queued, so the second call below finds no answer and must give back an
    // empty string.
    fakes.dialogs.folderAnswers.push_back(QStringLiteral("/home/user/site"));

    EXPECT_EQ(BrowseFolder(&owner, title, QStringLiteral("/opt/glyphveil/"), 1),
              QStringLiteral("/home/user/site"));
    EXPECT_EQ(BrowseFolder(&owner, title, QStringLiteral("/opt/glyphveil/"), 1), QString());

    // Both calls reach the dialog service, but only the first call's owner, title and start folder
    // are compared.
    ASSERT_EQ(fakes.dialogs.folderCalls.size(), 2u);
    EXPECT_EQ(fakes.dialogs.folderCalls[0].owner, &owner);
    EXPECT_EQ(fakes.dialogs.folderCalls[0].title, title);
    EXPECT_EQ(fakes.dialogs.folderCalls[0].startFolder, QStringLiteral("/opt/glyphveil/"));
}

}  // namespace
}  // namespace glyphveil
