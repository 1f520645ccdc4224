#pragma once
// The real main window, made from the compiled-in stored layout for each test and freed
// after it.

#include <gtest/gtest.h>

#include "app/template.h"
#include "tests/unit/common/TestSupport.h"

class TMainWindow : public ::testing::Test {
protected:
    void SetUp() override { Application->CreateForm(MainForm); }
    void TearDown() override {
        delete MainForm;
        MainForm = nullptr;
    }
    void ShowAndPaint() {
        MainForm->Show();
        ASSERT_TRUE(WaitUntil([] { return MainForm->PaintedOnce(); })) << "the main window is painted once shown";
    }
};
