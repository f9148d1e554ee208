// The settings a generated import gives: an archive's control member and a
// PID file's check boxes, now and then with lines missing or of values
// their File Settings controls do not hold.
#pragma once

#include "Step.h"

#include <QStringList>

namespace explorer {

// The File Settings controls' settings the "settings" check holds.
inline const char* const kFileSettings[] = {
    "DwellTime",       "TestVoltage",      "TestCurrent",      "Threshold",           "SwitchType",
    "LampPin",         "GridLocation",     "Switches",         "ManualNet",           "UpperCase",
    "SeqBuild",        "CompWarnings",     "LampPinAllowed",   "GridLocationAllowed", "SwitchesAllowed",
    "ManualNetAllowed", "UpperCaseAllowed", "SeqBuildAllowed", "CompWarningsAllowed"};

// The control member's lines: old switch type, two unused, the label, the
// dwell time and the switch type; the last two now and then missing, the
// numbers now and then of a form or value their boxes refuse.
QStringList ControlMemberLines(Rng& rng, const QString& label);
// "[properties]" lines of check boxes, now and then of another value than
// their two.
QStringList CheckBoxLines(Rng& rng);

}  // namespace explorer
