/*
 * Edits the open program's settings, which live in the global parameter list. Form_Load copies
 * them into the controls, and cmdOK_Click checks and writes them back. Five text boxes are checked
 * as the focus leaves them: eventFilter calls LeaveBox, and a refused box gets the focus back
 * through Refuse. Some effects come before OK, such as the Switches tool following its check box,
 * so reject puts that tool back to the stored setting. Several flags (loading_, closing_,
 * refusing_, pendingRefocus_) keep the handlers quiet while the code itself moves values or focus.
 */
#include "settings/frmSettings.h"

#include "core/MainWindowCore.h"
#include "core/SettingsServices.h"
#include "editors/tables/frmCodeTable.h"
#include "editors/tables/frmConnectorTable.h"
#include "model/CNetList.h"
#include "model/CParamList.h"
#include "model/modGlobals.h"
#include "platform/legacy.h"
#include "platform/numbers.h"
#include "platform/ports.h"
#include "programfile/modNetlists.h"
#include "settings/DialogKeys.h"
#include "settings/modSettingsRules.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <limits>

using modSettingsRules::ValueBox;

namespace {

CParamList& params() { return *modGlobals::g().ParamList; }
QVariant val(const char* name) { return params().Val(QLatin1String(name)); }
void setVal(const char* name, const QVariant& v) { params().SetVal(QLatin1String(name), v); }
// Check boxes are stored as a 16-bit 1 or 0, not as a bool.
QVariant flag(const QCheckBox* box) { return QVariant::fromValue(qint16(box->isChecked() ? 1 : 0)); }

// The tab of the manual netlists shows its own windows only: whatever the
// settings switched on, its table tools stay off, as choosing the tab left
// them.
void KeepManualTabTools()
{
    // Must run after the calls that may switch table tools on, or it would be undone. The hook is
    // tested first because calling an empty std::function throws.
    const CNetList* current = modGlobals::g().CurrentNetlist;
    if (current && current->netlistType == 1 && modGlobals::hooks().DisableTableWindowTools)
        modGlobals::hooks().DisableTableWindowTools();
}

QCheckBox* check(const char* name, const char* caption)
{
    auto* c = new QCheckBox(QString::fromLatin1(caption));
    c->setObjectName(QString::fromLatin1(name));
    return c;
}

// The check box that decides whether a setting may be changed at all. It stays hidden until a
// privilege login in cmdHotkey_Click shows it.
QCheckBox* allow(const char* name)
{
    auto* c = new QCheckBox;
    c->setObjectName(QString::fromLatin1(name));
    c->setToolTip(QStringLiteral("Allowed"));
    c->hide();
    return c;
}

QLineEdit* box(const char* name, int width = 70)
{
    auto* e = new QLineEdit;
    e->setObjectName(QString::fromLatin1(name));
    e->setMaximumWidth(width);
    return e;
}

}  // namespace

frmSettings::frmSettings(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSettings"));
    setWindowTitle(QStringLiteral("File Settings"));

    tabSetup = new QTabWidget(this);
    tabSetup->setObjectName(QStringLiteral("tabSetup"));

    // Programming
    auto* programming = new QWidget;
    auto* pl = new QGridLayout(programming);
    auto* method = new QGroupBox(QStringLiteral("Netlist Method"));
    auto* ml = new QVBoxLayout(method);
    optGroup = new QRadioButton(QStringLiteral("Group Method"));
    optGroup->setObjectName(QStringLiteral("optGroup"));
    optWires = new QRadioButton(QStringLiteral("Wires Method"));
    optWires->setObjectName(QStringLiteral("optWires"));
    ml->addWidget(optGroup);
    ml->addWidget(optWires);
    pl->addWidget(method, 0, 0);
    auto* fixture = new QGroupBox(QStringLiteral("Auto Generate Fixture"));
    auto* fxl = new QHBoxLayout(fixture);
    fxl->addWidget(new QLabel(QStringLiteral("First Test Point:")));
    txtStartLocationTestPoint = box("txtStartLocationTestPoint");
    fxl->addWidget(txtStartLocationTestPoint);
    fxl->addStretch();
    pl->addWidget(fixture, 1, 0);
    auto* restrictions = new QGroupBox(QStringLiteral("Restrictions"));
    auto* rl = new QGridLayout(restrictions);
    chkLamp = check("chkLamp", "Allow Lamp Pin Definition");
    chkGrid = check("chkGrid", "Allow Grid Location Definition");
    chkSwitches = check("chkSwitches", "Allow Switch Programming");
    chkManualNet = check("chkManualNet", "Allow Manual Netlist Tab");
    chkCase = check("chkCase", "Use UPPER CASE Only");
    chkAllowLamp = allow("chkAllowLamp");
    chkAllowGrid = allow("chkAllowGrid");
    chkAllowSwitches = allow("chkAllowSwitches");
    chkAllowManualNet = allow("chkAllowManualNet");
    chkAllowCase = allow("chkAllowCase");
    int row = 0;
    // Each setting takes one row, the permission box in column 0 and the setting beside it. row
    // goes up with the second widget, so both land in the same row.
    for (auto [c, a] : {std::pair{chkLamp, chkAllowLamp}, {chkGrid, chkAllowGrid}, {chkSwitches, chkAllowSwitches}}) {
        rl->addWidget(a, row, 0);
        rl->addWidget(c, row++, 1, 1, 2);
    }
    // The button ids 1 to 3 are the switch type numbers as stored. The buttons start disabled, and
    // chkSwitches_Click enables them when switches are on.
    switchTypes_ = new QButtonGroup(this);
    const char* types[] = {"One Common for all Switches", "One Common per Connector", "One Common per Switch"};
    for (int i = 1; i <= 3; ++i) {
        optSwitchType[size_t(i)] = new QRadioButton(QString::fromLatin1(types[i - 1]));
        optSwitchType[size_t(i)]->setObjectName(QStringLiteral("optSwitchType%1").arg(i));
        optSwitchType[size_t(i)]->setEnabled(false);
        switchTypes_->addButton(optSwitchType[size_t(i)], i);
        rl->addWidget(optSwitchType[size_t(i)], row++, 2);
    }
    for (auto [c, a] : {std::pair{chkManualNet, chkAllowManualNet}, {chkCase, chkAllowCase}}) {
        rl->addWidget(a, row, 0);
        rl->addWidget(c, row++, 1, 1, 2);
    }
    rl->setColumnMinimumWidth(1, 16);
    // Spans the two groups on the left and the stretching row 2, so its height does not pull those
    // groups apart.
    pl->addWidget(restrictions, 0, 1, 3, 1);
    pl->setRowStretch(2, 1);
    tabSetup->addTab(programming, QStringLiteral("&Programming"));

    // Compiler
    auto* compiler = new QWidget;
    auto* cl = new QGridLayout(compiler);
    chkSequential = check("chkSequential", "Compile Using Sequential Build");
    chkCompiler = check("chkCompiler", "Show Compiler Warnings");
    chkAllowSequential = allow("chkAllowSequential");
    chkAllowCompiler = allow("chkAllowCompiler");
    int compilerRow = 0;
    for (auto [c, a] : {std::pair{chkSequential, chkAllowSequential}, {chkCompiler, chkAllowCompiler}}) {
        auto* line = new QHBoxLayout;
        line->addWidget(a);
        line->addWidget(c);
        line->addStretch();
        cl->addLayout(line, compilerRow++, 0, 1, 2);
    }
    auto* dwell = new QGroupBox(QStringLiteral("Short Scan Dwell Time"));
    auto* dwl = new QHBoxLayout(dwell);
    txtDwellTime = box("txtDwellTime");
    dwl->addWidget(txtDwellTime);
    dwl->addWidget(new QLabel(QStringLiteral("ms")));
    dwl->addStretch();
    cl->addWidget(dwell, 2, 0, 1, 2);
    auto* scan = new QGroupBox(QStringLiteral("Continuity / Short Scan Settings"));
    auto* sl = new QGridLayout(scan);
    txtTestVoltage = box("txtTestVoltage");
    txtTestCurrent = box("txtTestCurrent");
    txtThreshold = box("txtThreshold");
    txtTestResistance = box("txtTestResistance");
    // The resistance is worked out from the three boxes above it, so it can be neither typed in
    // nor reached by the focus.
    txtTestResistance->setReadOnly(true);
    txtTestResistance->setFocusPolicy(Qt::NoFocus);
    const std::tuple<const char*, QLineEdit*, const char*> rows[] = {{"Test Voltage:", txtTestVoltage, "V"},
                                                                     {"Test Current:", txtTestCurrent, "mA"},
                                                                     {"Threshold:", txtThreshold, "V"},
                                                                     {"Resistance:", txtTestResistance, "Ohms"}};
    int r = 0;
    for (const auto& [caption, edit, unit] : rows) {
        sl->addWidget(new QLabel(QString::fromLatin1(caption)), r, 0);
        sl->addWidget(edit, r, 1);
        sl->addWidget(new QLabel(QString::fromLatin1(unit)), r++, 2);
    }
    sl->setColumnStretch(3, 1);
    cl->addWidget(scan, 3, 0, 1, 2);
    lblCompilerOpt = new QLabel(QStringLiteral("Compiler Options:"));
    lblCompilerOpt->setObjectName(QStringLiteral("lblCompilerOpt"));
    lblCompilerOpt->hide();
    txtCompilerOpt = box("txtCompilerOpt");
    txtCompilerOpt->hide();
    cl->addWidget(lblCompilerOpt, 4, 0);
    cl->addWidget(txtCompilerOpt, 4, 1);
    cl->setRowStretch(5, 1);
    tabSetup->addTab(compiler, QStringLiteral("&Compiler"));

    cmdHotkey = new QPushButton(QStringLiteral("&H"));
    cmdHotkey->setObjectName(QStringLiteral("cmdHotkey"));
    cmdHotkey->setAutoDefault(false);
    // Without a focus policy a click here takes no focus from the box being edited, so it does not
    // set off that box's check.
    cmdHotkey->setFocusPolicy(Qt::NoFocus);
    cmdHotkey->setFixedWidth(24);
    // Creates cmdOK and cmdCancel, so it has to stand before their connections.
    LayOutPagesAndButtons(this, tabSetup, cmdOK, cmdCancel, cmdHotkey);

    connect(cmdOK, &QPushButton::clicked, this, &frmSettings::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSettings::cmdCancel_Click);
    connect(cmdHotkey, &QPushButton::clicked, this, &frmSettings::cmdHotkey_Click);
    // toggled also fires when code sets the box. During Form_Load it is held off, and Form_Load
    // makes the call itself once everything is loaded.
    connect(chkSwitches, &QCheckBox::toggled, this, [this] {
        if (!loading_) chkSwitches_Click();
    });
    connect(chkManualNet, &QCheckBox::toggled, this, &frmSettings::chkManualNet_Click);
    // idClicked comes from the user's click and not from setChecked, so loading a type asks no
    // questions.
    connect(switchTypes_, &QButtonGroup::idClicked, this, &frmSettings::optSwitchType_Click);
    connect(tabSetup, &QTabWidget::currentChanged, this, &frmSettings::tabSetup_Click);
    for (QLineEdit* e : {txtStartLocationTestPoint, txtDwellTime, txtTestVoltage, txtTestCurrent, txtThreshold})
        e->installEventFilter(this);
    // Comes after all the controls because it watches only those present now. Qt asks the filter
    // installed last first, so DialogKeys sees an event before this dialog's own filter does.
    new DialogKeys(this);

    Form_Load();
}

void frmSettings::ShowSettings(QWidget* parent)
{
    frmSettings d(parent);
    d.exec();
}

// Copies the stored settings into the controls. While loading_ is set, the handlers of the
// Switches and Manual Netlist boxes do nothing, so loading brings up none of their messages.
void frmSettings::Form_Load()
{
    using modSettingsRules::FlagIsSet;
    loading_ = true;
    const std::pair<QCheckBox*, const char*> boxes[] = {
        {chkCase, "UpperCase"},       {chkSequential, "SeqBuild"}, {chkCompiler, "CompWarnings"},
        {chkManualNet, "ManualNet"},  {chkLamp, "LampPin"},        {chkGrid, "GridLocation"},
    };
    const char* allowed[] = {"UpperCaseAllowed",  "SeqBuildAllowed",     "CompWarningsAllowed", "ManualNetAllowed",
                             "LampPinAllowed",    "GridLocationAllowed"};
    // allowed[i] is the permission of boxes[i]; the two lists must keep the same order.
    for (size_t i = 0; i < std::size(boxes); ++i) boxes[i].first->setEnabled(FlagIsSet(val(allowed[i])));
    for (const auto& [b, name] : boxes) b->setChecked(FlagIsSet(val(name)));
    (FlagIsSet(val("Group")) ? optGroup : optWires)->setChecked(true);
    chkSwitches->setEnabled(FlagIsSet(val("SwitchesAllowed")));
    chkSwitches->setChecked(FlagIsSet(val("Switches")));
    loading_ = false;
    // Called directly because toggled fires only on a change: a box that stays unticked would
    // otherwise leave the type buttons and the tool unset.
    chkSwitches_Click();
    // A stored type that cannot be read as a number becomes 0, which selects no button.
    const auto type = legacy::TryCInt(val("SwitchType"));
    SelectSwitchType(type ? *type : 0);

    txtDwellTime->setText(legacy::ToText(val("DwellTime")));
    txtStartLocationTestPoint->setText(CFixtureTable::GetTestPoint(legacy::ToText(val("AutoStartTestPoint"))));
    txtTestVoltage->setText(modSettingsRules::ShowValue(val("TestVoltage"), QStringLiteral("##0.00")));
    txtTestCurrent->setText(modSettingsRules::ShowValue(val("TestCurrent"), QStringLiteral("##0.00")));
    txtThreshold->setText(modSettingsRules::ShowValue(val("Threshold"), QStringLiteral("##0.00")));
    // Works from the texts of the boxes, so the three values must be in place first.
    ShowResistance();
    txtCompilerOpt->clear();
    // The loaded texts count as passed without a check. cmdOK_Click later compares with them to
    // find boxes whose text has changed unseen.
    for (QLineEdit* b : CheckedBoxes()) passed_[b] = b->text();
}

// The boxes checked on leaving and at OK. The constructor installs the event filter from a list of
// its own, so a new box must be added there too.
std::array<QLineEdit*, 5> frmSettings::CheckedBoxes() const
{
    return {txtStartLocationTestPoint, txtDwellTime, txtTestVoltage, txtTestCurrent, txtThreshold};
}

void frmSettings::ShowResistance()
{
    txtTestResistance->setText(
        modSettingsRules::ResistanceText(txtTestVoltage->text(), txtTestCurrent->text(), txtThreshold->text()));
}

void frmSettings::SelectSwitchType(int type)
{
    inSwitchTypeClick_ = true;
    // The type is used as an array index, so it is tested first.
    if (modPropertyRules::IsSwitchType(type)) {
        optSwitchType[size_t(type)]->setChecked(true);
    } else {
        // A stored type outside 1 to 3 selects none; OK then keeps it.
        switchTypes_->setExclusive(false);
        // An exclusive group does not let its checked button be unchecked, so the group is
        // loosened for the length of this loop.
        for (int i = 1; i <= 3; ++i) optSwitchType[size_t(i)]->setChecked(false);
        switchTypes_->setExclusive(true);
    }
    inSwitchTypeClick_ = false;
}

// Returns 0 when no button is chosen; cmdOK_Click then leaves the stored type alone.
int frmSettings::ChosenSwitchType() const
{
    for (int i = 1; i <= 3; ++i)
        if (optSwitchType[size_t(i)]->isChecked()) return i;
    return 0;
}

void frmSettings::chkSwitches_Click()
{
    // Ticking the box again below fires toggled and comes back here; the flag stops that second
    // round.
    if (inSwitchesClick_) return;
    inSwitchesClick_ = true;
    // Switch rows in any netlist keep switch programming on.
    if (!chkSwitches->isChecked() && modSettingsRules::SwitchRowsExist()) {
        ports::MsgBox(modSettingsRules::kCantRemoveSwitches, ports::Buttons::OK, ports::Icon::Critical);
        chkSwitches->setChecked(true);
    }
    // The types can be chosen only when switches are both on and open to change; a ticked but
    // disabled box keeps them locked.
    const bool types = chkSwitches->isChecked() && chkSwitches->isEnabled();
    for (int i = 1; i <= 3; ++i) optSwitchType[size_t(i)]->setEnabled(types);
    // The tool follows the box at once, before OK. reject() turns it back to the stored setting.
    core::ISettingsServices& s = core::settingsServices();
    if (chkSwitches->isChecked()) s.EnableSwitchesTool();
    else s.DisableSwitchesTool();
    inSwitchesClick_ = false;
}

// Compares with the stored type, not with the button chosen before, so going back to the stored
// one is always accepted. With type 2 stored and switch rows present, a click on 3 brings the
// message and selects 2 again.
void frmSettings::optSwitchType_Click(int)
{
    if (inSwitchTypeClick_) return;
    const int chosen = ChosenSwitchType();
    const auto stored = legacy::TryCInt(val("SwitchType"));
    const int storedType = stored ? *stored : 0;
    if (storedType != chosen && modSettingsRules::SwitchRowsExist()) {
        ports::MsgBox(modSettingsRules::kCantChangeSwitchType, ports::Buttons::OK, ports::Icon::Critical);
        SelectSwitchType(storedType);
    }
}

void frmSettings::chkManualNet_Click()
{
    if (loading_ || inManualNetClick_) return;
    if (chkManualNet->isChecked()) {
        // Ticking the box again withdraws a deletion agreed to earlier in this dialog.
        deleteConfirmed_ = false;
        return;
    }
    // Only a manual netlist that exists is deleted, only when the sequence
    // names none of its manual netlists, and only when the user agrees.
    const CNetList* manual = modNetlists::GetNetlist(modNetlists::ManualName);
    if (!manual) return;
    // A manual netlist without a code table has no sequence to ask, so it counts as allowed. The
    // question to the user comes only after this test has passed.
    const bool allowed = !manual->CodeTable || frmCodeTable::SequenceAllowsClearing(*manual->CodeTable);
    if (allowed
        && ports::MsgBox(modSettingsRules::kDeleteManualNetlist, ports::Buttons::OKCancel) == ports::Answer::OK) {
        // Only notes the answer; the netlist itself is deleted in cmdOK_Click, so Cancel still
        // keeps it.
        deleteConfirmed_ = true;
        return;
    }
    inManualNetClick_ = true;
    // Refused or cancelled: the tick goes back, with the flag keeping this handler from answering
    // its own change.
    chkManualNet->setChecked(true);
    inManualNetClick_ = false;
}

void frmSettings::cmdHotkey_Click()
{
    auto& g = modGlobals::g();
    core::settingsServices().PrivilegeLogin(this);
    // Without privilege mode after the login, nothing in the dialog changes.
    if (!g.PrivilegeMode) return;
    for (QCheckBox* c : {chkCase, chkSequential, chkCompiler, chkManualNet, chkLamp, chkGrid, chkSwitches})
        c->setEnabled(true);
    const std::pair<QCheckBox*, const char*> flags[] = {
        {chkAllowCase, "UpperCaseAllowed"},      {chkAllowSequential, "SeqBuildAllowed"},
        {chkAllowCompiler, "CompWarningsAllowed"}, {chkAllowManualNet, "ManualNetAllowed"},
        {chkAllowLamp, "LampPinAllowed"},        {chkAllowGrid, "GridLocationAllowed"},
        {chkAllowSwitches, "SwitchesAllowed"}};
    for (const auto& [c, name] : flags) c->setVisible(true);
    // chkSwitches has just been enabled, so whether the type buttons are open has to be worked out
    // again.
    chkSwitches_Click();
    // The permissions are loaded here and not in Form_Load, because they are shown and stored only
    // in privilege mode.
    for (const auto& [c, name] : flags) c->setChecked(modSettingsRules::FlagIsSet(val(name)));
}

void frmSettings::tabSetup_Click(int page)
{
    // While a refused box is waiting for the focus, a page change must not send the focus
    // elsewhere.
    if (refusing_ || pendingRefocus_) return;
    if (page == 0) {
        optGroup->setFocus(Qt::TabFocusReason);
        return;
    }
    // Takes the first control of the page that is enabled. The dwell time box is not tied to a
    // permission, so it is the last resort.
    if (chkSequential->isEnabled()) chkSequential->setFocus(Qt::TabFocusReason);
    else if (chkCompiler->isEnabled()) chkCompiler->setFocus(Qt::TabFocusReason);
    else txtDwellTime->setFocus(Qt::TabFocusReason);
}

void frmSettings::Refuse(QLineEdit* box)
{
    refused_ = box;
    // When a page change took the focus away the box is hidden and cannot take it now; the timer
    // below brings its page back first.
    if (box->isVisible()) box->setFocus(Qt::OtherFocusReason);
    box->selectAll();
    // The focus goes back (with the box's page, when a page change took it
    // away) once the event that took it away is over; until then the box
    // is not left again.
    if (pendingRefocus_) return;
    pendingRefocus_ = true;
    // The box may be gone when the timer fires, so it is held by a guarded pointer. With this as
    // the timer's context, the call is dropped if the dialog itself is destroyed.
    QPointer<QLineEdit> target(box);
    QTimer::singleShot(0, this, [this, target] {
        pendingRefocus_ = false;
        if (!target) return;
        for (int i = 0; i < tabSetup->count(); ++i) {
            if (tabSetup->currentIndex() != i && tabSetup->widget(i)->isAncestorOf(target)) {
                // Changing the page runs tabSetup_Click, which would put the focus on the page's
                // own first control; the flag stops it.
                refusing_ = true;
                tabSetup->setCurrentIndex(i);
                refusing_ = false;
            }
        }
        target->setFocus(Qt::OtherFocusReason);
        target->selectAll();
    });
}

// Checks one box as it is left, and tells whether it passed. A pass rewrites the text in its
// standard form, records it in passed_ and lifts the box's own refusal; a failure shows a message
// and sends the focus back.
bool frmSettings::LeaveBox(QLineEdit* box)
{
    if (box == txtStartLocationTestPoint) {
        const auto c = modSettingsRules::CheckFirstTestPoint(box->text());
        // The text is replaced with the form the check returns before the result is looked at, so
        // a refused box shows that form too.
        box->setText(c.text);
        if (!c.valid) {
            ports::MsgBox(modSettingsRules::kInvalidTestPoint, ports::Buttons::OK, ports::Icon::None);
            Refuse(box);
            return false;
        }
        if (refused_ == box) refused_ = nullptr;
        passed_[box] = box->text();
        return true;
    }
    ValueBox kind;
    if (box == txtDwellTime) kind = ValueBox::DwellTime;
    else if (box == txtTestVoltage) kind = ValueBox::TestVoltage;
    else if (box == txtTestCurrent) kind = ValueBox::TestCurrent;
    else if (box == txtThreshold) kind = ValueBox::Threshold;
    else return true;
    const QString message = modSettingsRules::CheckValue(kind, box->text());
    if (!message.isEmpty()) {
        ports::MsgBox(message, ports::Buttons::OK, ports::Icon::Exclamation);
        Refuse(box);
        return false;
    }
    // Only this box's refusal is lifted; one held by another box stands until that box passes.
    if (refused_ == box) refused_ = nullptr;
    // The resistance follows the values as the boxes show them (and OK
    // stores them): the box is reformatted first.
    box->setText(modSettingsRules::ShowValue(QVariant(box->text()), modSettingsRules::FormatOf(kind)));
    // Recorded after the reformatting, so that cmdOK_Click does not take the new form for an
    // unchecked change.
    passed_[box] = box->text();
    if (kind != ValueBox::DwellTime) ShowResistance();
    return true;
}

bool frmSettings::IsCheckedBox(QObject* o) const
{
    for (QLineEdit* b : CheckedBoxes())
        if (o == b) return true;
    return false;
}

bool frmSettings::eventFilter(QObject* watched, QEvent* event)
{
    // Hiding the dialog and the return of a refused box also move the focus; closing_ and
    // pendingRefocus_ keep those moves from starting another check.
    if (event->type() == QEvent::FocusOut && IsCheckedBox(watched) && !closing_ && !pendingRefocus_) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // A message box or menu taking the focus, or the way out by Cancel,
        // is no leaving of the box.
        const QWidget* to = QApplication::focusWidget();
        // When FocusOut arrives, Qt already reports the widget that is getting the focus, which is
        // how a click on Cancel is recognised.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && to != cmdCancel
            && isVisible())
            LeaveBox(static_cast<QLineEdit*>(watched));
    }
    // The event goes on even after a refusal: the box does lose the focus, and the timer in Refuse
    // returns it.
    return QDialog::eventFilter(watched, event);
}

// Runs every check while the dialog is still open, then hides it and stores the settings. An early
// return leaves the dialog up with the parameter list unchanged. The manual netlist is made or
// deleted before the settings are written.
void frmSettings::cmdOK_Click()
{
    // The box being left is checked first; a box refused before stays refused.
    if (auto* focused = qobject_cast<QLineEdit*>(QApplication::focusWidget()); focused && IsCheckedBox(focused)) {
        if (!LeaveBox(focused)) return;
    }
    // A box refused on the way to this button has already shown its message, so here it only gets
    // the focus again.
    if (refused_) {
        Refuse(refused_);
        return;
    }
    // Text that came into a box without the focus (dropped there by the
    // mouse) has not met the box's check yet: it does now, as if the box
    // were left.
    for (QLineEdit* b : CheckedBoxes())
        if (b->text() != passed_.value(b) && !LeaveBox(b)) return;
    // The manual netlist: made when wanted and missing, removed when the
    // user confirmed its deletion and it exists. A program that holds as many
    // netlists as it can takes no manual netlist: the dialog stays, nothing
    // changed.
    const bool manualExists = modNetlists::GetNetlist(modNetlists::ManualName) != nullptr;
    if (chkManualNet->isChecked() && !manualExists && !modNetlists::RoomForNetlists(1)) return;
    auto& g = modGlobals::g();
    core::ISettingsServices& services = core::settingsServices();
    // Set before hide(), which takes the focus from a box and would otherwise start its check
    // again.
    closing_ = true;
    hide();

    if (chkManualNet->isChecked() && !manualExists) {
        QString name = modNetlists::ManualName;
        services.AddNetlist(name);
        // Looked up again by name and tested, so the set-up runs only if the netlist is really
        // there.
        if (CNetList* n = modNetlists::GetNetlist(modNetlists::ManualName)) {
            modNetlists::SetUpManualNetlist(*n);
            if (n->FixtureTable->TableForm) n->FixtureTable->TableForm->Show();
            if (n->CodeTable->TableForm) {
                n->CodeTable->TableForm->Show();
                n->CodeTable->TableForm->SetFocus();
            }
        }
    } else if (!chkManualNet->isChecked() && deleteConfirmed_ && manualExists) {
        // An unticked box is not enough: without a deletion agreed to in this dialog, an existing
        // manual netlist is kept, for example when the setting was already off at loading.
        services.DeleteNetList(modNetlists::ManualName);
    }

    // Outside privilege mode these boxes were not loaded and stand unticked; storing them would
    // clear every permission.
    if (g.PrivilegeMode) {
        const std::pair<const char*, QCheckBox*> flags[] = {
            {"UpperCaseAllowed", chkAllowCase},         {"SeqBuildAllowed", chkAllowSequential},
            {"CompWarningsAllowed", chkAllowCompiler},  {"ManualNetAllowed", chkAllowManualNet},
            {"LampPinAllowed", chkAllowLamp},           {"GridLocationAllowed", chkAllowGrid},
            {"SwitchesAllowed", chkAllowSwitches}};
        for (const auto& [name, c] : flags) setVal(name, flag(c));
    }
    setVal("UpperCase", flag(chkCase));
    setVal("SeqBuild", flag(chkSequential));
    setVal("CompWarnings", flag(chkCompiler));
    setVal("ManualNet", flag(chkManualNet));
    setVal("LampPin", flag(chkLamp));
    setVal("GridLocation", flag(chkGrid));
    setVal("Group", optGroup->isChecked());
    if (optGroup->isChecked()) services.SetGroupMethodTableTools();
    else services.EnableAllTableTools();
    setVal("Switches", flag(chkSwitches));
    // Comes after the table tools were switched by the method above, so that the manual tab's own
    // state has the last word.
    KeepManualTabTools();
    // No chosen button leaves the stored type as it is, even one outside 1 to 3.
    if (const int type = ChosenSwitchType(); type != 0) setVal("SwitchType", QVariant::fromValue(qint16(type)));

    // A value shown as stored because it is no number is kept as stored.
    if (const auto d = numbers::Read(txtDwellTime->text(), numbers::Real))
        setVal("DwellTime", QVariant::fromValue(float(*d)));
    // These four are stored as text, just as the boxes show them, while the dwell time is stored
    // as a float.
    setVal("AutoStartTestPoint", txtStartLocationTestPoint->text());
    setVal("TestVoltage", txtTestVoltage->text());
    setVal("TestCurrent", txtTestCurrent->text());
    setVal("Threshold", txtThreshold->text());
    // Text that is no whole number, or one outside the 32-bit range, is stored as 0: 3000000000 is
    // above 2147483647 and gives 0.
    const auto mask = numbers::ReadWhole(txtCompilerOpt->text(), true);
    setVal("CompLogMask", QVariant::fromValue(
                              qint32(mask && *mask >= std::numeric_limits<qint32>::min()
                                             && *mask <= std::numeric_limits<qint32>::max() ? *mask : 0)));

    // Cleared only now, because the storing of the permissions above depends on it.
    g.PrivilegeMode = false;
    modGlobals::SetDataChanged(true);

    if (CNetList* current = g.CurrentNetlist) {
        // The cast gives null both when the table has no form and when the form is of another
        // kind, and the step is then skipped.
        if (auto* connectors = dynamic_cast<frmConnectorTable*>(current->ConnectorTable->TableForm.get()))
            connectors->SetVisibleColumns();
        // The window tools come on only for a netlist other than the manual one, and only when it
        // has something visible.
        if (current->NetlistName() != modNetlists::ManualName && current->VisibleCount() != 0)
            services.EnableWindowTools();
    }
    accept();
}

// Leads to the reject() below, as do Escape through DialogKeys and closing the window.
void frmSettings::cmdCancel_Click() { reject(); }

void frmSettings::reject()
{
    // Nothing is stored: the Switches tool follows the stored setting again.
    closing_ = true;
    // chkSwitches_Click may have switched the tool while the dialog was open, so the stored
    // setting is applied again before the dialog closes.
    core::ISettingsServices& s = core::settingsServices();
    if (modSettingsRules::FlagIsSet(val("Switches"))) s.EnableSwitchesTool();
    else s.DisableSwitchesTool();
    KeepManualTabTools();
    QDialog::reject();
}

// accept() and reject() both end here, so the mode is cleared on either way out, before the base
// class closes the dialog.
void frmSettings::done(int result)
{
    // A privilege login lasts one opening of the dialog, whichever way it closes.
    modGlobals::g().PrivilegeMode = false;
    QDialog::done(result);
}
