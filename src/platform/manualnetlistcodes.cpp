/*
 * Holds a fixed list of command codes and tells whether a given text is one of them, trimming its
 * blanks and upper-casing it first.
 */
#include "platform/manualnetlistcodes.h"

#include "platform/legacy.h"

namespace manualnetlistcodes {

const QStringList& Codes()
{
    static const QStringList codes = {
        QStringLiteral("BCM"),  QStringLiteral("BLK"),  QStringLiteral("BRK"), QStringLiteral("CAP"),
        QStringLiteral("DIO"),  QStringLiteral("DIOM"), QStringLiteral("GPB"), QStringLiteral("GPE"),
        QStringLiteral("KEL"),  QStringLiteral("KELG"), QStringLiteral("LBL"), QStringLiteral("LOHM"),
        QStringLiteral("NET"),  QStringLiteral("PCAP"), QStringLiteral("PCM"), QStringLiteral("POL"),
        QStringLiteral("RESM"), QStringLiteral("RPR"),  QStringLiteral("SPL"), QStringLiteral("ST1"),
        QStringLiteral("ST2"),  QStringLiteral("UNC"),  QStringLiteral("UNET"), QStringLiteral("WCM"),
        QStringLiteral("WED")};
    return codes;
}

bool IsCode(const QString& command)
{
    // The lookup itself is case-sensitive, so the codes above must stay in capitals: " blk "
    // becomes "BLK" and is found.
    return Codes().contains(legacy::UCase(legacy::Trim(command)));
}

}  // namespace manualnetlistcodes
