// The analyzer compiler. The compile run hands it the options, the
// program-wide tables and every netlist row by row; it resolves each netlist
// into what the analyzer tests (test points, nets, components, switches,
// reversible pairs, manual-netlist code rows), checks the program, reports
// every finding as a status line, and writes the analyzer program
// (docs/analyzer-image.md) when the run found no error.
//
// Order of a run: the options, Reset, the messages and label files, the
// sequence, macros, test parameters, device definitions and command list,
// then each netlist (BeginNetlist, its rows, SelectNetlist) with MAIN last
// (BeginNetlist, its rows, EndNetlist). EndNetlist finishes the program.
//
// Messages fed after the program-wide data began (the sequence, macros,
// test parameters, ...) are the stored label messages of a missing label
// file: they go to the labels of the image, and their findings name the
// label row ("PLABEL label row 2").
//
// Status lines: "Error: " or "Warning: ", then the netlist, the table and
// row, and the finding. The first StatusText argument is 0 for information,
// 1 for a warning and 2 for an error; the second is the row (0 for none).
#pragma once

#include "platform/compiler/AnalyzerImage.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

class WPComp : public QObject {
    Q_OBJECT
public:
    // Bits of OptionMask that switch the warnings on.
    static constexpr qint32 kWarnWireNoEnds = 0x20;
    static constexpr qint32 kWarnUnusedConnectorsAndPoints = 0x40;
    static constexpr qint32 kWarnUnusedMessages = 0x80;
    // The analyzer's lamps: boards 0..15, points 0..127 (-1 for none).
    static constexpr qint32 kLastLampBoard = analyzerimage::kLastLampBoard;
    static constexpr qint32 kLastLampPoint = analyzerimage::kLastLampPoint;
    // Bits of LogMask.
    static constexpr qint32 kLogNetlistSummary = 0x1;
    static constexpr qint32 kLogProgramWritten = 0x2;

    explicit WPComp(QObject* parent = nullptr);
    ~WPComp() override;

    // A connector's switch rows against its switch quantity, counted in
    // their order: the row that makes one more than the quantity, and each
    // after it, is beyond it (named at that switch row); a connector counting
    // fewer is short of it (named at its connector row). The words, with the
    // connector's name as written (its outer blanks aside).
    static QString SwitchRowsBeyondText(const QString& connector, qint32 quantity);
    static QString SwitchRowsShortText(const QString& connector, qint32 quantity);

    // ---- options (kept by Reset) ----
    virtual void setProgramName(const QString& name);
    virtual QString ProgramName() const;
    virtual void setCompileActive(bool active);
    bool CompileActive() const { return compileActive_; }
    virtual qint32 WarningCount() const;
    virtual qint32 ErrorCount() const;
    // The most errors reported in one run; when reached, the run is stopped
    // (the closing members answer 1).
    virtual void setInitValue(qint16 value);
    qint16 InitValue() const { return initValue_; }
    // Whether the run reached its error limit and stopped; the status line
    // it gave then ("Error limit of 1000 reached: compilation stopped.").
    bool Stopped() const;
    QString LimitText() const;
    virtual void setOutputDirectory(const QString& dir);
    virtual QString OutputDirectory() const;
    virtual void setOptionMask(qint32 mask);
    qint32 OptionMask() const { return optionMask_; }
    virtual void setLogMask(qint32 mask);
    qint32 LogMask() const { return logMask_; }
    virtual void setProgramTitle(const QString& title);
    QString ProgramTitle() const { return programTitle_; }
    // Short-scan dwell time in milliseconds, as the settings hold it.
    virtual void setDwellTime(const QVariant& value);
    // 1 one common for all switches ("0"/"COM"), 2 one per connector, 3 one per switch.
    virtual void setSwitchType(const QVariant& value);
    virtual void setFixturePoints(qint16 points);
    qint16 FixturePoints() const { return fixturePoints_; }
    virtual void setOptionFlag18(bool flag);
    bool OptionFlag18() const { return optionFlag18_; }
    virtual void setSequentialBuild(const QVariant& value);
    virtual bool SequentialBuild() const;

    // ---- methods, in the order of the member table ----
    virtual qint32 EndNetlist();
    virtual qint32 AddComponentDef(const QString& code, const QString& side1, const QString& side2,
                                   const QString& description);
    virtual qint32 AddPin(const QString& connector, const QString& pin, QString& wire);
    virtual qint32 AddSplice(qint32 spliceNumber, const QString& wire);
    virtual qint32 AddConnector(const QString& name, qint32 pinQuantity, qint32 switchQuantity, qint32& lampBoard,
                                qint32& lampPoint, const QString& grid);
    virtual qint32 AddTestParameter(float voltage, float threshold2, float threshold1, float current);
    virtual qint32 AddGroup(const QString& group, const QString& connector, const QString& pin, QString& baseColor,
                            QString& stripeColor);
    // A module or point below 0 stands for a test point that is empty or malformed.
    virtual qint32 AddFixturePoint(qint32 module, qint32 point, const QString& connector, const QString& pin);
    virtual qint32 AddSystemSequence(const QString& command, qint32 type, qint32 lowValue, qint32 highValue,
                                     const QString& description);
    virtual qint32 AddSequence(const QString& command, const QString& parameter);
    // Clears the data and counts of a run; the options stay.
    virtual void Reset();
    virtual qint32 AddComponent(const QString& code, qint32 number, const QString& sideA, const QString& sideB,
                                qint32 parameter);
    virtual qint32 AddWire(const QString& wire, QString& baseColor, QString& stripeColor, qint32 reserved);
    virtual qint32 AddMessage(const QString& number, const QString& text);
    virtual qint32 AddMacro(const QString& macroName, const QString& command, const QString& parameter);
    virtual void BeginNetlist();
    virtual qint32 SelectNetlist(const QString& netlistName);
    virtual qint32 AddReversePair(qint32 number, const QString& connector1, const QString& pin1,
                                  const QString& connector2, const QString& pin2);
    // The next wire of the sequential build of the netlist just ended; "" after the last.
    // The image holds the netlist's wires in this order.
    virtual QString GetBuiltLine(qint32 which);
    virtual qint32 AddSwitch(const QString& connector, const QString& switchName, const QString& commonName,
                             qint16& occurrence);
    // kind 1 "PLABEL" (ids 80..99), 2 "PLABEL2" (ids 100..119). Raises
    // LabelMessage for each label; returns the number of labels, -1 when the
    // file cannot be read.
    virtual qint32 LoadLabelFile(qint32 kind, QString& path);
    // A row of a manual netlist. A command that is none of the manual
    // netlist commands (platform/manualnetlistcodes.h) is an error naming
    // the row by its place among the code rows of the run ("Manual Netlists
    // row 2"), reported when the netlist is closed.
    virtual qint32 AddCodeRow(const QString& command, const QString& parameters);

    // Not a member of the dispatch table: the feeding calls it after
    // BeginNetlist for a netlist whose fixture is MAIN's (linked). The fixture
    // rows that follow are MAIN's; their own findings (malformed, out of
    // range, repeated test points) are reported once, when MAIN is closed,
    // and the netlist reports only what follows from them for its own rows.
    virtual void setFixtureOfMain(bool linked);
    // Not a member of the dispatch table: the feeding calls it after
    // BeginNetlist while switches are tested (the file setting "Switches"):
    // the netlist's switch rows follow, and every connector has as many as
    // its switch quantity.
    virtual void setSwitchesTested(bool on);
    // Not a member of the dispatch table: the feeding calls it after
    // BeginNetlist for MAIN, once for each connector of a netlist linked to
    // MAIN's fixture. A fixture row of MAIN may name such a connector; one
    // that names a connector neither MAIN nor such a netlist defines is an
    // error, as a switch row's is.
    virtual void addSharedFixtureConnector(const QString& name);

    // Not a member of the dispatch table: the feeding read a value it sends
    // by the rule the value was typed by (a sequence parameter by its
    // command's, a test parameter by its column's, a setting by its box's, a
    // number cell by its column's) and the rule refuses it: an error of the
    // netlist at that row of the table, with the text naming the value. A
    // sequence line refused so is not judged again by its parameter.
    virtual void RefuseValue(const QString& netlist, const QString& table, int row, const QString& text);
    // Not a member of the dispatch table: the feeding judged a stored row of
    // the netlist by the rules its window holds a typed row to, and the row
    // breaks one. An error of the netlist at that row of the table, reported
    // when the netlist is closed (MAIN: once the program-wide data is
    // checked), unless the compiler's own checks named an error at that row
    // already: each row refused is named once, in the compiler's words where
    // it has them.
    virtual void RefuseRow(const QString& netlist, const QString& table, int row, const QString& text);

    // Not a member of the dispatch table: a core of the machine has nothing
    // else to do in this run. From now on the netlists closed are encoded
    // for the analyzer program on a thread of their own, ahead of the end
    // of the run (where the system gives no thread, at the end as ever): the
    // program written stays the same. Any thread may call it; it does
    // nothing once the encoding ahead ended in this run.
    void EncodeAhead();
    // Not a member of the dispatch table: the encoding ahead ends (the
    // netlist being encoded is finished first) and does not start again in
    // this run. EndNetlist ends it too, and Reset.
    void EndEncodingAhead();
    // For tests: the netlists are encoded ahead by the thread that closes
    // them, as it closes each (on), not on a thread of their own.
    static void EncodeAheadWhereClosed(bool on);

    // The path EndNetlist writes to: OutputDirectory/ProgramName.bin.
    QString OutputPath() const;
    // The image of the last run that reached EndNetlist (written or not).
    const analyzerimage::Image& LastImage() const { return image_; }

signals:
    void StatusText(qint32 p1, qint32 p2, const QString& text);
    void LabelMessage(qint32 id, const QString& text);

private:
    struct Run;
    struct NetlistRows;
    // The resolution of a netlist and of the program (WPCompRun.h).
    friend class NetlistResolver;
    friend class ProgramResolver;

    void report(int severity, const QString& netlist, const QString& table, int row, const QString& text);
    void error(const QString& netlist, const QString& table, int row, const QString& text)
    {
        report(2, netlist, table, row, text);
    }
    void warning(qint32 bit, const QString& netlist, const QString& table, int row, const QString& text)
    {
        if (optionMask_ & bit) report(1, netlist, table, row, text);
    }
    void info(qint32 bit, const QString& text);
    // Reports the rows RefuseRow gave for the netlist, but at rows already
    // named.
    void reportRefusedRows(const QString& netlist);
    qint32 closeNetlist(const QString& name, quint8 kind);
    // EndNetlist once the encoding ahead ended.
    qint32 endRun();
    // The encoding ahead, on its thread.
    void encodeClosedNetlists();
    // Encodes the run's netlist at next, the first closed not encoded ahead,
    // unless it is no ordinary netlist: false then.
    bool encodeAheadOne(size_t next);
    // The same for every netlist closed and not encoded ahead, on this
    // thread, with the lock of the encoding ahead held (EncodeAheadWhereClosed).
    void encodeClosedHere();
    void resolveNetlist(NetlistRows& rows, analyzerimage::Netlist& out);
    void resolveProgram();
    // Writes the image of the run, or refuses it (a text too long): 0 when
    // written, 1 when the run stopped, 2 when it could not be written.
    qint32 writeImage();
    // Says that the run's errors leave no analyzer program written: 0.
    qint32 notWritten();
    qint32 closingResult() const;

    // options
    QString programName_;
    bool compileActive_ = false;
    qint16 initValue_ = 1000;
    QString outputDirectory_;
    qint32 optionMask_ = 0;
    qint32 logMask_ = -1;
    QString programTitle_;
    QVariant dwellTime_ = 0;
    QVariant switchType_ = 1;
    qint16 fixturePoints_ = 2048;
    bool optionFlag18_ = false;
    QVariant sequentialBuild_ = 0;

    // The netlists of the run encoded ahead (their room is kept for the next
    // run), and the thread encoding them.
    struct Ahead;
    std::unique_ptr<Ahead> ahead_;

    std::unique_ptr<Run> run_;
    analyzerimage::Image image_;
    // The netlists of the last run, emptied, each keeping the room of its
    // lists: the next run's netlists are made in them, in the same order (a
    // program compiled again needs lists of the same sizes).
    std::vector<analyzerimage::Netlist> spareNetlists_;
    analyzerimage::Netlist takeSpareNetlist();
};
