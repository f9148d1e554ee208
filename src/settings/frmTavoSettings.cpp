/*
 * Runs the modal dialog for the program-wide settings: five default folders, the serial port used
 * for downloads, and a page of table style samples. The constructor builds the pages, wires the
 * signals and then has Form_Load fill the controls from the shared parameter list. Edits stay in
 * the controls until OK, which checks the folders first and then writes folders and port settings
 * back to that list and saves them. Fonts and colours picked on the styles page change only the
 * samples and are not stored. Accepting and rejecting both end in done(), which clears the global
 * privilege flag.
 */
#include "settings/frmTavoSettings.h"

#include "core/MainWindowCore.h"
#include "core/SettingsServices.h"
#include "core/StorableKeys.h"
#include "model/CParamList.h"
#include "model/modGlobals.h"
#include "platform/comboboxes.h"
#include "platform/legacy.h"
#include "platform/ports.h"
#include "settings/DialogKeys.h"
#include "settings/modCOMPortAPI.h"
#include "settings/modSettingsRules.h"

#include <QColorDialog>
#include <QComboBox>
#include <QEvent>
#include <QFontDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <optional>

namespace {

struct FolderRow {
    const char* caption;
    const char* parameter;
};
// The order is shared with the dialog: row i - 1 here belongs to txtDirectory[i] and
// cmdSelectDirectory[i], and cmdOK_Click turns a bad row number back into a box the same way. A
// row added or removed here also needs the loops that run from 1 to 5 changed.
const FolderRow kFolders[] = {{"Files:", "ProgramsDirectory"},
                              {"Templates:", "TemplatesDirectory"},
                              {"Backups:", "BackupFilesDirectory"},
                              {"Labels:", "EJFDirectory"},
                              {"PID Files:", "PIDDirectory"}};

// Dereferences the global pointer unchecked, so the parameter list must exist before the dialog is
// constructed.
CParamList& params() { return *modGlobals::g().ParamList; }

}  // namespace

frmTavoSettings::frmTavoSettings(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmTavoSettings"));
    setWindowTitle(QStringLiteral("TAVO Settings"));

    tabSetup = new QTabWidget(this);
    tabSetup->setObjectName(QStringLiteral("tabSetup"));

    // Folders
    auto* folders = new QWidget;
    auto* fl = new QGridLayout(folders);
    auto* intro = new QLabel(QStringLiteral("Choose the default locations for TAVO to read and write files."));
    intro->setWordWrap(true);
    fl->addWidget(intro, 0, 0, 1, 3);
    // The index doubles as the grid row, row 0 being the introduction, so slot 0 of both arrays
    // stays unused.
    for (int i = 1; i <= 5; ++i) {
        fl->addWidget(new QLabel(QString::fromLatin1(kFolders[i - 1].caption)), i, 0);
        txtDirectory[size_t(i)] = new QLineEdit;
        txtDirectory[size_t(i)]->setObjectName(QStringLiteral("txtDirectory%1").arg(i));
        txtDirectory[size_t(i)]->setMinimumWidth(320);
        core::TakesAnyText(txtDirectory[size_t(i)]);
        fl->addWidget(txtDirectory[size_t(i)], i, 1);
        cmdSelectDirectory[size_t(i)] = new QPushButton(QStringLiteral("Browse..."));
        cmdSelectDirectory[size_t(i)]->setObjectName(QStringLiteral("cmdSelectDirectory%1").arg(i));
        cmdSelectDirectory[size_t(i)]->setToolTip(QStringLiteral("Browse for a new folder"));
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then
        // press a Browse button.
        cmdSelectDirectory[size_t(i)]->setAutoDefault(false);
        fl->addWidget(cmdSelectDirectory[size_t(i)], i, 2);
        // i is captured by value because the loop variable is gone by the time a button is
        // clicked.
        connect(cmdSelectDirectory[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdSelectDirectory_Click(i); });
    }
    fl->setRowStretch(6, 1);
    // Never shown and in no layout; cmdSelectDirectory_Click uses it to hold the path while a
    // folder is chosen.
    txtTempDir = new QLineEdit(folders);
    txtTempDir->setObjectName(QStringLiteral("txtTempDir"));
    txtTempDir->hide();
    tabSetup->addTab(folders, QStringLiteral("&Folders"));

    // Download
    auto* download = new QWidget;
    auto* dl = new QGridLayout(download);
    auto* dIntro = new QLabel(QStringLiteral("Use the following settings to select and configure your Computer to "
                                             "download programs to your Velkora Analyzer. "));
    dIntro->setWordWrap(true);
    dl->addWidget(dIntro, 0, 0, 1, 2);
    dl->addWidget(new QLabel(QStringLiteral("COM Port")), 1, 0);
    cmbCOMPort = new QComboBox;
    cmbCOMPort->setObjectName(QStringLiteral("cmbCOMPort"));
    cmbCOMPort->setEditable(true);
    // Without this, pressing Enter in the editable box would add the typed text to the port list.
    cmbCOMPort->setInsertPolicy(QComboBox::NoInsert);
    comboboxes::KeepTextOnCompletionKeys(cmbCOMPort);
    comboboxes::WheelFromShownEntry(cmbCOMPort);
    dl->addWidget(cmbCOMPort, 1, 1);
    dl->addWidget(new QLabel(QStringLiteral("Baud Rate")), 2, 0);
    auto* bauds = new QHBoxLayout;
    rad2400Baud = new QRadioButton(QStringLiteral("2400"));
    rad4800Baud = new QRadioButton(QStringLiteral("4800"));
    rad9600Baud = new QRadioButton(QStringLiteral("9600"));
    rad38400Baud = new QRadioButton(QStringLiteral("38400"));
    // The buttons end up as children of the same page, so Qt keeps just one of them checked
    // without a button group. The object names come from the captions, so "2400" gives
    // rad2400Baud.
    for (QRadioButton* r : {rad2400Baud, rad4800Baud, rad9600Baud, rad38400Baud}) {
        r->setObjectName(QStringLiteral("rad%1Baud").arg(r->text()));
        bauds->addWidget(r);
    }
    bauds->addStretch();
    dl->addLayout(bauds, 2, 1);
    dl->setRowStretch(3, 1);
    tabSetup->addTab(download, QStringLiteral("&Download"));

    // Table Styles (a preview only)
    auto* styles = new QWidget;
    auto* sl = new QVBoxLayout(styles);
    auto* sIntro = new QLabel(QStringLiteral("Adjust the table fonts and colors.  Click on the text samples to change "
                                             "the font.  Click on the text sample backgrounds to change the "
                                             "background colors."));
    sIntro->setWordWrap(true);
    sl->addWidget(sIntro);
    const char* sampleCaptions[] = {"Sequence and Message Text", "Netlist Table Text"};
    for (int i = 0; i < 2; ++i) {
        sl->addWidget(new QLabel(QString::fromLatin1(sampleCaptions[i])));
        Picture1[size_t(i)] = new QFrame;
        Picture1[size_t(i)]->setObjectName(QStringLiteral("Picture1_%1").arg(i));
        Picture1[size_t(i)]->setFrameShape(QFrame::StyledPanel);
        // The frame paints its palette's Window colour only with this set; otherwise a picked
        // colour would not show.
        Picture1[size_t(i)]->setAutoFillBackground(true);
        Picture1[size_t(i)]->setMinimumHeight(48);
        QPalette p = Picture1[size_t(i)]->palette();
        p.setColor(QPalette::Window, Qt::white);
        Picture1[size_t(i)]->setPalette(p);
        auto* box = new QHBoxLayout(Picture1[size_t(i)]);
        lblSampleText[size_t(i)] = new QLabel(QStringLiteral("Sample Text"));
        lblSampleText[size_t(i)]->setObjectName(QStringLiteral("lblSampleText%1").arg(i));
        lblSampleText[size_t(i)]->setAlignment(Qt::AlignCenter);
        box->addWidget(lblSampleText[size_t(i)], 0, Qt::AlignCenter);
        // Frames and plain labels have no clicked signal, so eventFilter watches both for mouse
        // releases.
        Picture1[size_t(i)]->installEventFilter(this);
        lblSampleText[size_t(i)]->installEventFilter(this);
        sl->addWidget(Picture1[size_t(i)]);
    }
    sl->addStretch();
    tabSetup->addTab(styles, QStringLiteral("Table &Styles"));

    // The connections below need cmdOK and cmdCancel, which nothing earlier in this constructor
    // creates, so this call must stay ahead of them.
    LayOutPagesAndButtons(this, tabSetup, cmdOK, cmdCancel);

    connect(cmdOK, &QPushButton::clicked, this, &frmTavoSettings::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmTavoSettings::cmdCancel_Click);
    connect(tabSetup, &QTabWidget::currentChanged, this, &frmTavoSettings::tabSetup_Click);
    new DialogKeys(this);

    // Writes to controls on the first two pages, so it has to follow their creation.
    Form_Load();
    txtDirectory[1]->setFocus(Qt::OtherFocusReason);
}

// Blocks until the dialog closes. The result of exec() can be ignored because cmdOK_Click has
// already stored everything by then.
void frmTavoSettings::ShowSettings(QWidget* parent)
{
    frmTavoSettings d(parent);
    d.exec();
}

void frmTavoSettings::Form_Load()
{
    CParamList& p = params();
    p.LoadDirectoryParameters(0);
    p.LoadCommParameters();
    for (int i = 1; i <= 5; ++i)
        txtDirectory[size_t(i)]->setText(legacy::ToText(p.Val(QString::fromLatin1(kFolders[i - 1].parameter))));

    // The ports this computer has, by their system names; the box shows the
    // stored port whether it is listed or not.
    const QStringList ports = modCOMPortAPI::ComPortNames();
    cmbCOMPort->addItems(ports);
    const QString stored = modSettingsRules::PortBoxText(p.Val(QStringLiteral("CommPort")));
    // setEditText changes the shown text without selecting a list entry, and cmdOK_Click reads
    // that text back. With no stored port the first listed one is shown; with no ports either, the
    // box stays empty.
    if (!stored.isEmpty()) cmbCOMPort->setEditText(stored);
    else if (!ports.isEmpty()) cmbCOMPort->setEditText(ports.first());

    switch (modSettingsRules::BaudOption(p.Val(QStringLiteral("Baud")))) {
    case 2400: rad2400Baud->setChecked(true); break;
    case 4800: rad4800Baud->setChecked(true); break;
    case 38400: rad38400Baud->setChecked(true); break;
    // Any rate without its own button shows as 9600, and OK then stores 9600.
    default: rad9600Baud->setChecked(true); break;
    }
}

// All five folders are checked before the first SetVal, so a refused folder leaves the parameters
// untouched and the dialog open.
void frmTavoSettings::cmdOK_Click()
{
    CParamList& p = params();
    // Held in an optional so that the busy cursor can be ended early, before the message box waits
    // for the user.
    std::optional<ports::BusyCursor> busy(std::in_place);
    QStringList fields;
    for (int i = 1; i <= 5; ++i) fields << txtDirectory[size_t(i)]->text();
    const int bad = modSettingsRules::FirstInvalidFolder(fields);
    if (bad >= 0) {
        busy.reset();
        ports::MsgBox(modSettingsRules::kInvalidDirectory, ports::Buttons::OK, ports::Icon::Exclamation);
        // bad counts from 0 and the boxes from 1: a result of 2 means the Backups row, which is
        // txtDirectory[3].
        QLineEdit* box = txtDirectory[size_t(bad + 1)];
        // Switching the page first matters: if another page was showing, the change runs
        // tabSetup_Click, which focuses the first folder box. The setFocus below must come after
        // it to win.
        tabSetup->setCurrentIndex(0);
        box->setFocus(Qt::OtherFocusReason);
        modGlobals::SelectAllText(box);
        return;
    }
    for (int i = 1; i <= 5; ++i)
        p.SetVal(QString::fromLatin1(kFolders[i - 1].parameter), txtDirectory[size_t(i)]->text());
    p.SaveDirectoryParameters();

    int baud = 9600;
    if (rad2400Baud->isChecked()) baud = 2400;
    else if (rad4800Baud->isChecked()) baud = 4800;
    else if (rad38400Baud->isChecked()) baud = 38400;
    p.SetVal(QStringLiteral("CommPort"), cmbCOMPort->currentText().trimmed());
    p.SetVal(QStringLiteral("Baud"), QVariant::fromValue(qint32(baud)));
    // Parity, data bits and stop bits have no controls here; each OK overwrites them with NONE, 8
    // and 1.
    p.SetVal(QStringLiteral("Parity"), QStringLiteral("NONE"));
    p.SetVal(QStringLiteral("DataBits"), QVariant::fromValue(qint16(8)));
    p.SetVal(QStringLiteral("StopBits"), QVariant::fromValue(qint16(1)));
    p.SaveCommParameters();
    busy.reset();
    accept();
}

void frmTavoSettings::cmdCancel_Click() { reject(); }

// QDialog's accept() and reject() both pass through done(), so one override covers them.
void frmTavoSettings::done(int result)
{
    // A privilege login never outlasts the dialog, whichever way it closes.
    modGlobals::g().PrivilegeMode = false;
    QDialog::done(result);
}

void frmTavoSettings::cmdSelectDirectory_Click(int index)
{
    if (index < 1 || index > 5) return;
    txtTempDir->setText(txtDirectory[size_t(index)]->text());
    QString folder = txtTempDir->text();
    // When the chooser returns false, txtTempDir still holds the old path, and the line below puts
    // the same text back.
    if (core::settingsServices().ChooseFolder(folder, this)) txtTempDir->setText(folder);
    txtDirectory[size_t(index)]->setText(txtTempDir->text());
}

void frmTavoSettings::tabSetup_Click(int page)
{
    if (page == 0) txtDirectory[1]->setFocus(Qt::OtherFocusReason);
}

// The index is not checked here; eventFilter passes only 0 or 1.
void frmTavoSettings::lblSampleText_Click(int index)
{
    QLabel* label = lblSampleText[size_t(index)];
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, label->font(), this);
    if (ok) label->setFont(font);
}

void frmTavoSettings::Picture1_Click(int index)
{
    QFrame* box = Picture1[size_t(index)];
    const QColor colour = QColorDialog::getColor(box->palette().color(QPalette::Window), this);
    // getColor returns an invalid colour when the user cancels, so the sample keeps its old
    // background.
    if (!colour.isValid()) return;
    QPalette p = box->palette();
    p.setColor(QPalette::Window, colour);
    box->setPalette(p);
}

bool frmTavoSettings::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        for (int i = 0; i < 2; ++i) {
            if (watched == lblSampleText[size_t(i)]) {
                lblSampleText_Click(i);
                // Returning true ends the event here. Otherwise the label would pass the release
                // on to its parent frame, and the colour dialog would open after the font dialog.
                return true;
            }
            if (watched == Picture1[size_t(i)]) {
                Picture1_Click(i);
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}
