// The program's numbered messages (table id 9, "MAIN" only), and the two
// stores of label messages of the "PLABEL" and "PLABEL2" sequence commands.
// Columns of all three stores: 0 ID, 1 Message (trimmed), 2 sequenceNum,
// 3 netlist.
#pragma once

#include "model/CTable.h"

#include <QHash>

class CMessageTable : public CTable {
public:
    static constexpr qint32 MaxMessages = 1024;

    CMessageTable();

    // The program-label stores, shaped like the message rows (no rows, 4
    // columns at construction). Their users size them to 20 rows: label
    // number n goes to row n - 79 (PLABEL, 80..99) or n - 99 (PLABEL2, 100..119).
    RowStore plabelarray;
    RowStore plabel2array;

    // Stores one message row (Message trimmed); a row number or ID above 1024
    // is refused with the table's limit message and false is returned.
    bool AddRecord_v1(qint32 iRowNumber, qint32 ID, const QString& Message, const QVariant& sequenceNum,
                      const QVariant& netlist);
    // The same whatever the row number and ID: an import holds every row it
    // brings until its admission holds them to their rules, the number to
    // its column's rule and the table's limit counting only the rows kept.
    void StoreRecord(qint32 iRowNumber, qint32 ID, const QString& Message, const QVariant& sequenceNum,
                     const QVariant& netlist);
    // The same row layout into the label stores, without a limit.
    void AddPLabelRecord_V1(qint32 iRowNumber, qint32 ID, const QString& Message, const QVariant& sequenceNum,
                            const QVariant& netlist);
    void AddPLabel2Record_V1(qint32 iRowNumber, qint32 ID, const QString& Message, const QVariant& sequenceNum,
                             const QVariant& netlist);

    // The text of the first row (lowest row number) whose ID is the number;
    // empty when none.
    QString GetMessage(qint16 number) const;
    // Every message number with its text, as GetMessage finds it (the first
    // row of the number): one pass for many look-ups.
    QHash<qint16, QString> MessagesByNumber() const;

    // "Record:<n> not added.", a line break and the limit line.
    static QString LimitText(qint32 rowNumber);

    void Destroy() override;

protected:
    qint32 TableRules(qint32 fld, const QVariant& fldData, qint32 code, const QVariant& options,
                      const QVariant& optData1, const QVariant& optData2) override;
};
