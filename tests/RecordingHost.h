// A game host for tests: records every call the day step makes, in order.
#pragma once

#include <QStringList>

#include "model/GameHost.h"

// Each override appends a fixed tag to calls, so a test can compare the whole list with the
// expected order of host calls.
class RecordingHost : public tarnova::GameHost {
public:
    void ShowDate() override { calls << QStringLiteral("ShowDate"); }
    void EndCycle() override { calls << QStringLiteral("EndCycle"); }
    void ShowReportForm() override { calls << QStringLiteral("ShowReportForm"); }
    void ShowNoMoneyNotice() override { calls << QStringLiteral("NoMoney"); }
    void ShowGrade() override { calls << QStringLiteral("ShowGrade"); }
    void SetTimerEnabled(bool on) override {
        // The timer's state is part of the tag, so the list shows each switch on or off where it
        // happened.
        calls << (on ? QStringLiteral("TimerOn") : QStringLiteral("TimerOff"));
    }
    // Records nothing and returns showReport, which a test sets beforehand.
    bool ReportAtCycleEnd() const override { return showReport; }

    bool showReport = true;
    QStringList calls;
};
