// Where the open dialog starts: the user's pictures folder, else the home
// folder, until a file has been confirmed.
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "DialogWindow.h"
#include "ModalDrivers.h"
#include "RuntimeTestSupport.h"
#include "runtime/FileDialog.h"
#include "runtime/detail/CommonDialogState.h"

namespace qv {
namespace {

using test::kDialog;
using test::kDialogWindow;

// Runs the window's file dialog and hands it, once shown, to `act`; returns
// the folder the dialog showed first.
QString RunDialog(const std::function<void(QFileDialog&)>& act) {
  // Checks which folder the common dialog's file dialog opens in. HOME and XDG_CONFIG_HOME point
  // at a temporary folder, so the user's real folders play no part. RunDialog uses a
  // FileDialogDriver callback to record the folder the shown dialog starts in, then lets the given
  // action cancel or confirm the dialog. TearDown unloads the window and then restores both
  // variables.
  QString folder;
  test::FileDialogDriver driver([&](QFileDialog& dialog) {
    folder = dialog.directory().absolutePath();
    act(dialog);
  });
  RunFileDialog(kDialog);
  return folder;
}

using test::FileDialogDriver;
constexpr auto Cancel = &FileDialogDriver::Cancel;

class FileDialogFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(home.isValid());
    savedHome = qgetenv("HOME");
    savedConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(".config")));
    ASSERT_TRUE(LoadWindow(kDialogWindow));
  }
  void TearDown() override {
    test::UnloadAll({&kDialogWindow});
    qputenv("HOME", savedHome);
    qputenv("XDG_CONFIG_HOME", savedConfig);
  }
  QString Folder(const QString& name) const {
    // EXPECT reports a failed mkpath but still returns the path, so the test goes on and fails at
    // its own comparison.
    EXPECT_TRUE(QDir(home.path()).mkpath(name));
    return home.filePath(name);
  }
  QTemporaryDir home;
  QByteArray savedHome, savedConfig;
};

TEST_F(FileDialogFolder, StartsInTheHomeFolderWhenThereIsNoPicturesFolder) {
  EXPECT_EQ(RunDialog(Cancel), home.path());
}

TEST_F(FileDialogFolder, StartsInThePicturesFolderUntilAFileIsConfirmed) {
  const QString pictures = Folder("Pictures");
  EXPECT_EQ(RunDialog(Cancel), pictures);
  // A second cancelled run opens in the same folder.
  EXPECT_EQ(RunDialog(Cancel), pictures);  // a cancel changes nothing

  const QString elsewhere = Folder("elsewhere");
  const QString chosen = elsewhere + "/a.jpg";
  QFile file(chosen);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  RunDialog([&](QFileDialog& dialog) { FileDialogDriver::Confirm(dialog, chosen.toStdString()); });
  // The confirmed file is stored as the dialog's fileName. The next dialog opens in that file's
  // folder instead of Pictures.
  ASSERT_EQ(detail::FindCommonDialog(kDialogWindow, kDialog.name).fileName.Bytes(),
            chosen.toStdString());
  EXPECT_EQ(RunDialog(Cancel), elsewhere);
}

TEST_F(FileDialogFolder, TheDesktopsOwnNameForThePicturesFolderCounts) {
  Folder("Pictures");
  const QString named = Folder("图片");
  ASSERT_TRUE(QDir(home.path()).mkpath(".config"));
  QFile dirs(home.filePath(".config/user-dirs.dirs"));
  ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
  // $HOME in user-dirs.dirs stands for the temporary home, so the configured 图片 folder wins over
  // the Pictures folder that also exists.
  dirs.write("XDG_PICTURES_DIR=\"$HOME/图片\"\n");
  dirs.close();
  EXPECT_EQ(RunDialog(Cancel), named);
}

}  // namespace
}  // namespace qv
