// The settings store: what it writes is read back by a new store, a file it cannot use is
// an empty store that says why, and a write replaces the file whole or not at all.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "toolkit/IniFiles.h"

namespace {

class IniFile : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Home.isValid());
        qputenv("XDG_CONFIG_HOME", Config.toUtf8());
    }
    void Lay(const QByteArray& Content) {
        ASSERT_TRUE(QDir().mkpath(Config));
        QFile File(Config + "/test.ini");
        ASSERT_TRUE(File.open(QIODevice::WriteOnly));
        File.write(Content);
    }
    QByteArray Stored() {
        QFile File(Config + "/test.ini");
        return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
    }
    QTemporaryDir Home;
    const QString Config = Home.path() + "/config";
};

TEST_F(IniFile, WhatIsWrittenIsReadBackByTheNextStore) {
    {
        TIniFile Store("test.ini");
        EXPECT_EQ(Store.FileName(), (Config + "/test.ini").toStdString()) << "in $XDG_CONFIG_HOME";
        EXPECT_EQ(Store.ReadProblem(), "") << "no file is an empty store, not a problem";
        Store.WriteString("Choices", "Folder", "/home/a b/ç=;#x");
        ASSERT_TRUE(Store.UpdateFile()) << Store.WriteProblem();
    }
    TIniFile Again("test.ini");
    EXPECT_TRUE(Again.ValueExists("Choices", "Folder"));
    EXPECT_EQ(Again.ReadString("Choices", "Folder", ""), "/home/a b/ç=;#x");
    EXPECT_EQ(Again.ReadString("Choices", "Other", "default"), "default");
    EXPECT_FALSE(QFile::exists(Config + "/test.ini.new")) << "nothing left beside the file";
}

TEST_F(IniFile, AFileThatIsNotOneIsAnEmptyStoreThatSaysSoAndIsReplacedWhole) {
    Lay("\x01\xff[[[\n=\x7f\n[Choices\nInputRange");
    TIniFile Store("test.ini");
    EXPECT_NE(Store.ReadProblem(), "");
    EXPECT_FALSE(Store.ValueExists("Choices", "InputRange"));
    Store.WriteString("Choices", "InputRange", "bipolar5");
    ASSERT_TRUE(Store.UpdateFile()) << Store.WriteProblem();
    EXPECT_EQ(Stored(), "[Choices]\nInputRange=bipolar5\n");
}

TEST_F(IniFile, AWriteThatCannotBeDoneSaysWhyAndLeavesTheFile) {
    Lay("[Choices]\nInputRange=bipolar5\n");
    // A folder where the new file would go: it cannot be written there.
    ASSERT_TRUE(QDir().mkpath(Config + "/test.ini.new/in the way"));
    TIniFile Store("test.ini");
    Store.WriteString("Choices", "InputRange", "unipolar10");
    EXPECT_FALSE(Store.UpdateFile());
    EXPECT_NE(Store.WriteProblem(), "");
    EXPECT_EQ(Stored(), "[Choices]\nInputRange=bipolar5\n") << "the old file stays whole";
}

}  // namespace
