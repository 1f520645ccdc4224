// The test of an object's exact class: a derived class that answers its own name does not
// pass for its base, while "is a kind of" stays dynamic_cast's.

#include <gtest/gtest.h>

#include "tests/unit/toolkit/ToolkitProbes.h"
#include "toolkit/ExtCtrls.h"

namespace {

// Derived, but answers the base's name: to the class-name rule it is that class.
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

TEST(TExactCast, PassesOnlyObjectsThatAnswerTheClassOwnName) {
    TComponent Owner(nullptr);
    auto* Plain = new TPanel(&Owner);
    auto* Named = new TNamedPanel(&Owner);
    auto* Unnamed = new TUnnamedPanel(&Owner);
    auto* Probe = new TProbe(&Owner, "Probe", clRed);

    EXPECT_EQ(ExactCast<TPanel>(Plain), Plain) << "an object of exactly the class passes, typed";
    EXPECT_EQ(ExactCast<TPanel>(Named), nullptr) << "a derived class with a name of its own does not";
    EXPECT_EQ(ExactCast<TNamedPanel>(Named), Named);
    EXPECT_EQ(ExactCast<TPanel>(Unnamed), Unnamed) << "a derived class answering the base's name counts as it";
    EXPECT_EQ(ExactCast<TNamedPanel>(Plain), nullptr) << "a base object never passes for a derived class";
    EXPECT_EQ(ExactCast<TPanel>(Probe), nullptr) << "an unrelated class does not pass";
    EXPECT_EQ(ExactCast<TPanel>(static_cast<TObject*>(nullptr)), nullptr);
    const TObject* Constant = Plain;
    EXPECT_EQ(ExactCast<TPanel>(Constant), Plain) << "a constant object gives a constant result";
}

}  // namespace
