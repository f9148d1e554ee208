// The codes the column and row checks answer with, each with the message it
// shows. 0 means valid. The numbers appear in the title of the message box
// ("TAVO Error - 11"), so they never change.
#pragma once

#include <QtGlobal>

#include <string_view>

// X(name, code, text). The text is the message shown when no argument is
// given. GetValidationErrorText builds the other texts of TooLong,
// BelowMinimum and AboveMaximum from the column rule or length passed along,
// and fills %1 and %2 of the two parameter range texts from its arguments.
// An empty text: the code shows no message of its own.
#define TAVO_VALIDATION_CODES(X)                                                                                      \
    X(TooLong, 10, "Entered data exceeds Maximum allowed Length!")                                                    \
    X(DuplicateValue, 11, "Value already Exists! Enter a unique value.")                                              \
    X(ValueRequired, 12, "Valid value must be entered!")                                                              \
    X(NumberRequired, 13, "Numeric value must be Entered!")                                                           \
    X(BelowMinimum, 14, "Number is Below the Lower Limit!")                                                           \
    X(AboveMaximum, 15, "Number is Above the Upper Limit!")                                                           \
    /* A key press the column does not take: dropped, never shown. */                                                \
    X(KeyRefused, 16, "")                                                                                             \
    X(UnstorableCharacter, 17, "Entered data holds a character that can not be saved!")                               \
    X(InvalidNumber, 18, "Invalid Number!")                                                                           \
    X(RefusedCharacter, 19, "Entered data holds a character that can not be entered here!")                           \
    X(TooManyPins, 20, "This Pin Exceeds the Maximum Number of Pins defined for this Connector !")                    \
    X(DuplicateTestPoint, 21, "No Duplicate Test Pin Locations!")                                                     \
    X(InvalidTestPoint, 22, "Invalid Test Pin Format or Value!")                                                      \
    X(TooManyDecimals, 23, "Number has more Decimal Places than allowed!")                                            \
    X(UnknownConnector, 30, "Connector Name Does Not Exist!")                                                         \
    X(PinCountExceeded, 31, "Number of Pins Exceeded Quantity Defined in Connectors Table!")                          \
    X(GroupIdRequired, 32, "Group ID is a Required Field!")                                                           \
    X(ConnectorRequired, 33, "Connector Name is a Required Field!")                                                   \
    X(PinRequired, 34, "Pin Number is a Required Field!")                                                             \
    X(DuplicateConnectorPin, 36, "No Duplicate Connector/Pin Designations!")                                          \
    X(DuplicateSwitchName, 37, "No Duplicate Switch Names!")                                                          \
    /* A colour name that wire and group colour cells read as no colour. */                                           \
    X(NoColorName, 40, "Color cells read this as No Color! Enter another color name.")                                \
    X(UnknownWire, 70, "Wire Does Not Exist!")                                                                        \
    X(UnknownComponent, 71, "Component Does Not Exist!")                                                              \
    X(TooManyWireEnds, 72, "Wire Can Not Appear More than Twice!")                                                    \
    X(InvalidNetlist, 80, "Enter Valid Netlist!")                                                                     \
    X(UnknownSequenceStep, 81, "Sequential Instruction Does Not Exist!")                                              \
    X(InvalidParameter, 82, "Enter Valid Parameter!")                                                                 \
    X(ParameterBelowRange, 83, "Parameter must be from %1 to %2")                                                     \
    X(ParameterAboveRange, 84, "Parameter must be from %1 to %2")                                                     \
    X(UnknownMessage, 85, "Message Does Not Exist!")                                                                  \
    X(BranchToItself, 86, "Can Not Branch to Itself!")                                                                \
    X(WireAlreadyDouble, 90, "Wire Already Exists as Double!")                                                        \
    /* A connector/pin used twice or once already: the pin window asks. */                                           \
    X(PinUsedTwice, 112, "")                                                                                          \
    X(PinUsedOnce, 113, "")                                                                                           \
    X(ConnectorPinWireExists, 114, "Connector/Pin/Wire Exists!")                                                      \
    X(PinHasWire, 115, "Connector/Pin Already Contains Wire Definition!")                                             \
    X(PinUnconnectedElsewhere, 116, "Connector/Pin is Unconnected Elsewhere!")

namespace modDataValidation {

enum ValidationCode : qint32 {
    Valid = 0,
#define TAVO_VALIDATION_CODE_NAME(name, code, text) name = code,
    TAVO_VALIDATION_CODES(TAVO_VALIDATION_CODE_NAME)
#undef TAVO_VALIDATION_CODE_NAME
};

struct ValidationText {
    ValidationCode code;
    std::string_view name;
    std::string_view text;
};

inline constexpr ValidationText ValidationTexts[] = {
#define TAVO_VALIDATION_CODE_ROW(name, code, text) {name, #name, text},
    TAVO_VALIDATION_CODES(TAVO_VALIDATION_CODE_ROW)
#undef TAVO_VALIDATION_CODE_ROW
};

// The row of a code, or nullptr for a number that is no code.
constexpr const ValidationText* FindValidationText(qint32 code)
{
    for (const ValidationText& row : ValidationTexts)
        if (row.code == code) return &row;
    return nullptr;
}

constexpr bool CodesAreUnique()
{
    for (const ValidationText& a : ValidationTexts)
        for (const ValidationText& b : ValidationTexts)
            if (&a != &b && a.code == b.code) return false;
    return true;
}
static_assert(CodesAreUnique(), "two validation codes share a number");

}  // namespace modDataValidation
