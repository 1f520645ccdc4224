// The test of an object's exact class: a derived class does not pass for its base, whatever
// name it answers, while "is a kind of" stays dynamic_cast's.

#include <gtest/gtest.h>

#include "tests/unit/toolkit/ToolkitProbes.h"
#include "toolkit/ExtCtrls.h"

namespace {

// Derived, but answers the base's name: still not of exactly that class.
class TUnnamedPanel : public TPanel {
public:
    using TPanel::TPanel;
};

// Derived and named: not a TPanel to the class-name rule.
class TNamedPanel : public TPanel {
public:
    using TPanel::TPanel;
    String ClassName() const override { return "TNamedPanel"; }
};

TEST(TExactCast, PassesOnlyObjectsOfExactlyTheClass) {
    TComponent Owner(nullptr);
    auto* Plain = new TPanel(&Owner);
    auto* Named = new TNamedPanel(&Owner);
    auto* Unnamed = new TUnnamedPanel(&Owner);
    auto* Probe = new TProbe(&Owner, "Probe", clRed);

    EXPECT_EQ(ExactCast<TPanel>(Plain), Plain) << "an object of exactly the class passes, typed";
    EXPECT_EQ(ExactCast<TPanel>(Named), nullptr) << "a derived class with a name of its own does not";
    EXPECT_EQ(ExactCast<TNamedPanel>(Named), Named);
    EXPECT_EQ(ExactCast<TPanel>(Unnamed), nullptr) << "nor does one that answers the base's name";
    EXPECT_EQ(dynamic_cast<TPanel*>(Unnamed), Unnamed) << "though it is a kind of it";
    EXPECT_EQ(ExactCast<TNamedPanel>(Plain), nullptr) << "a base object never passes for a derived class";
    EXPECT_EQ(ExactCast<TPanel>(Probe), nullptr) << "an unrelated class does not pass";
    EXPECT_EQ(ExactCast<TPanel>(static_cast<TObject*>(nullptr)), nullptr);
    const TObject* Constant = Plain;
    EXPECT_EQ(ExactCast<TPanel>(Constant), Plain) << "a constant object gives a constant result";
}

}  // namespace
