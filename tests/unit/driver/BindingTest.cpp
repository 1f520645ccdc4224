// The run-time binding of HWLINK.dll. A loaded library cannot be unloaded and the loader's
// search path is fixed when a process starts, so each suite here is one scenario, run by
// its own test registration in a process of its own with the stand-in variant it names
// (see CMakeLists.txt beside this file).

#include "DriverTestOptions.h"

#include "driver/LLHWLINK.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

std::vector<void*> Snapshot() {
    std::vector<void*> Addresses;
    for (const TDriverEntry& Entry : DriverEntries) Addresses.push_back(Entry.Load());
    return Addresses;
}

void Restore(const std::vector<void*>& Addresses) {
    for (std::size_t Index = 0; Index < DriverEntries.size(); ++Index) DriverEntries[Index].Store(Addresses[Index]);
}

void ClearEntries() {
    for (const TDriverEntry& Entry : DriverEntries) Entry.Store(nullptr);
}

// Every entry is set except the one named (nullptr: none is missing).
void ExpectOnlyMissing(const char* Missing) {
    for (const TDriverEntry& Entry : DriverEntries) {
        const bool ShouldBeMissing = Missing != nullptr && std::string(Entry.Name) == Missing;
        EXPECT_EQ(Entry.Load() == nullptr, ShouldBeMissing)
            << Entry.Name << (ShouldBeMissing ? " is not exported, yet was set" : " is exported, yet was left empty");
    }
}

void ExpectAllEmpty() {
    for (const TDriverEntry& Entry : DriverEntries)
        EXPECT_EQ(Entry.Load(), nullptr) << Entry.Name << " was set without a library";
}

// Whatever reaches standard output and standard error while it lives.
class TCapturedOutput {
public:
    TCapturedOutput() {
        std::fflush(nullptr);
        FFile = std::tmpfile();
        FSavedOut = dup(STDOUT_FILENO);
        FSavedErr = dup(STDERR_FILENO);
        dup2(fileno(FFile), STDOUT_FILENO);
        dup2(fileno(FFile), STDERR_FILENO);
    }
    ~TCapturedOutput() {
        Stop();
        std::fclose(FFile);
    }
    std::string Text() {
        Stop();
        std::rewind(FFile);
        std::string Captured;
        for (int C; (C = std::fgetc(FFile)) != EOF;) Captured.push_back(static_cast<char>(C));
        return Captured;
    }

private:
    void Stop() {
        if (FSavedOut < 0) return;
        std::fflush(nullptr);
        dup2(FSavedOut, STDOUT_FILENO);
        dup2(FSavedErr, STDERR_FILENO);
        close(FSavedOut);
        close(FSavedErr);
        FSavedOut = FSavedErr = -1;
    }

    std::FILE* FFile;
    int FSavedOut;
    int FSavedErr;
};

void Marker() {}

void* MarkerAddress() { return reinterpret_cast<void*>(&Marker); }

int ExpectedCards() {
    EXPECT_GE(DriverTestOptions.Cards, 0) << "this scenario is run with --cards=N";
    return DriverTestOptions.Cards;
}

}  // namespace

TEST(EntryTable, ListsTheEntryPointsInLookupOrder) {
    const std::vector<std::string> Expected = {"GetNumCards",
                                               "QueryCardInfo",
                                               "QueryBARBase",
                                               "WaitForIRQ",
                                               "COSWaitForIRQ",
                                               "WDGHandleIRQ",
                                               "AbortRequest",
                                               "CloseCard",
                                               "WDGInit",
                                               "WDGSetTimeout",
                                               "WDGSetResetDuration",
                                               "WDGPet",
                                               "WDGReadTemp",
                                               "WDGReadStatus",
                                               "WDGStart",
                                               "WDGStop",
                                               "EmergencyReboot",
                                               "InPortB",
                                               "OutPortB",
                                               "InPort",
                                               "OutPort",
                                               "InPortL",
                                               "OutPortL",
                                               "InPortDWord",
                                               "OutPortDWord",
                                               "RelInPortB",
                                               "RelOutPortB",
                                               "RelInPort",
                                               "RelOutPort",
                                               "RelInPortL",
                                               "RelOutPortL",
                                               "RelInPortDWord",
                                               "RelOutPortDWord"};
    std::vector<std::string> Names;
    for (const TDriverEntry& Entry : DriverEntries) Names.emplace_back(Entry.Name);
    EXPECT_EQ(Names, Expected);
}

TEST(EntryTable, EachEntryReachesAVariableOfItsOwn) {
    for (const TDriverEntry& Entry : DriverEntries) {
        Entry.Store(MarkerAddress());
        for (const TDriverEntry& Other : DriverEntries)
            EXPECT_EQ(Other.Load(), &Other == &Entry ? MarkerAddress() : nullptr)
                << "storing " << Entry.Name << " shows in " << Other.Name;
        Entry.Store(nullptr);
    }
    // The two entries whose variables the program reads by name.
    DriverEntries.front().Store(MarkerAddress());
    EXPECT_EQ(reinterpret_cast<void*>(GetNumCards), MarkerAddress());
    DriverEntries.back().Store(MarkerAddress());
    EXPECT_EQ(reinterpret_cast<void*>(RelOutPortDWord), MarkerAddress());
    ClearEntries();
}

TEST(NoLibrary, NothingIsSetAndNothingIsSaid) {
    ASSERT_FALSE(DriverBound);
    TCapturedOutput Output;
    BindDriverLibrary();
    BindDriverLibrary();
    EXPECT_EQ(Output.Text(), "") << "a missing driver is not reported";
    EXPECT_FALSE(DriverBound);
    ExpectAllEmpty();
    EXPECT_EQ(GetNumCards, nullptr) << "no count without the library";
}

TEST(NoLibrary, FailedLoadLeavesTheVariablesAlone) {
    DriverEntries[1].Store(MarkerAddress());
    BindDriverLibrary();
    EXPECT_EQ(DriverEntries[1].Load(), MarkerAddress());
    EXPECT_FALSE(DriverBound);
    ClearEntries();
}

// Run with a copy of the complete stand-in in the working directory.
TEST(WorkingDirectory, IsNotSearched) {
    ASSERT_TRUE(std::filesystem::exists(DriverLibraryName))
        << "the working directory " << std::filesystem::current_path() << " should hold " << DriverLibraryName;
    BindDriverLibrary();
    EXPECT_FALSE(DriverBound);
    ExpectAllEmpty();
    // The copy itself is a good library: loaded by its path, it opens.
    const std::string Path = "./" + std::string(DriverLibraryName);
    EXPECT_NE(dlopen(Path.c_str(), RTLD_NOW | RTLD_LOCAL), nullptr) << dlerror();
}

TEST(FullLibrary, BindsEveryEntryPoint) {
    BindDriverLibrary();
    EXPECT_TRUE(DriverBound);
    ExpectOnlyMissing(nullptr);
    ASSERT_NE(GetNumCards, nullptr);
    EXPECT_EQ(GetNumCards(), ExpectedCards());
}

TEST(FullLibrary, SecondCallChangesNothing) {
    BindDriverLibrary();
    ASSERT_TRUE(DriverBound);
    const std::vector<void*> Bound = Snapshot();
    BindDriverLibrary();
    EXPECT_EQ(Snapshot(), Bound);
    // With the variables cleared behind its back, a call that loaded and looked up again
    // would show; a bound binding returns before that.
    ClearEntries();
    BindDriverLibrary();
    EXPECT_TRUE(DriverBound);
    ExpectAllEmpty();
    Restore(Bound);
}

TEST(LackingRelOutPortDWord, YieldsACountButStaysUnbound) {
    BindDriverLibrary();
    EXPECT_FALSE(DriverBound);
    ExpectOnlyMissing("RelOutPortDWord");
    ASSERT_NE(GetNumCards, nullptr);
    EXPECT_EQ(GetNumCards(), ExpectedCards());
}

TEST(LackingRelOutPortDWord, NextCallLoadsAndLooksUpAgain) {
    BindDriverLibrary();
    ASSERT_FALSE(DriverBound);
    ClearEntries();
    BindDriverLibrary();
    EXPECT_FALSE(DriverBound);
    ExpectOnlyMissing("RelOutPortDWord");
}

TEST(LackingGetNumCards, CountsNoCards) {
    BindDriverLibrary();
    EXPECT_FALSE(DriverBound);
    ExpectOnlyMissing("GetNumCards");
    EXPECT_EQ(GetNumCards, nullptr);
}

// Run with no library on the search path and --library naming the complete stand-in.
TEST(Retry, LibraryThatArrivesLaterIsBound) {
    ASSERT_FALSE(DriverTestOptions.Library.empty()) << "this scenario is run with --library=PATH";
    BindDriverLibrary();
    ASSERT_FALSE(DriverBound);
    ExpectAllEmpty();
    // Once a library whose own name is HWLINK.dll is loaded, the loader answers a request
    // for that bare name with it: the driver has, in effect, been installed since.
    ASSERT_NE(dlopen(DriverTestOptions.Library.c_str(), RTLD_NOW | RTLD_LOCAL), nullptr) << dlerror();
    BindDriverLibrary();
    EXPECT_TRUE(DriverBound);
    ExpectOnlyMissing(nullptr);
    ASSERT_NE(GetNumCards, nullptr);
    EXPECT_EQ(GetNumCards(), ExpectedCards());
}
