// The compiler options of a compile run and the check, before anything is
// fed, that every netlist the sequence names exists.
#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

class WPComp;

namespace modCompile {

// The option mask with the warnings on, and with them off (the three warning
// bits 0x20, 0x40 and 0x80 cleared).
constexpr qint32 OptionMaskWarningsOn = 236768;
constexpr qint32 OptionMaskWarningsOff = 236544;

// Hands the compiler its options from ProgramFilePath and the file settings,
// deletes the previous compiled program, disables "ID_Download" and resets
// the compiler. flag receives the Integer Boolean of "CompWarnings" (-1 or 0).
// "CompLogMask" reaches the compiler as its log mask, -1 when the setting is
// empty or not a number.
void SetCompilerOptions(WPComp& comp, qint16& flag);

// A sequence line of command type 2 whose parameter names no netlist the
// compile can find.
struct UnresolvedNetlist {
    int line = 0;
    QString command;    // trimmed, in capitals
    QString parameter;  // trimmed, as typed
    // "THIS" or "PATTERN1": taken by the sequence window for the ZEV test
    // compile, which alone puts a netlist in its place.
    bool placeholder = false;
};

// The first sequence row of command type 2 that names neither a netlist of
// NetlistCollection nor a manual netlist (trimmed, in capitals); none when
// every such row does.
std::optional<UnresolvedNetlist> FirstUnresolvedNetlist();
// True when every sequence row of command type 2 names a netlist.
bool CheckSequenceNetlists();

}  // namespace modCompile
