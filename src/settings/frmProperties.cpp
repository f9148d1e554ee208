/*
 * Shows the open program file's facts and edits its descriptive texts, which live in the global
 * parameter list. The constructor builds three pages and ends with Form_Load, which copies facts
 * and parameters into the controls. cmdOK_Click checks all the texts before it writes any of them
 * back; the other ways out leave the list untouched. The eight summary boxes are tied to their
 * captions and parameters by position alone, so kSummary and the box arrays must keep one order.
 */
#include "settings/frmProperties.h"

#include "model/CParamList.h"
#include "model/modGlobals.h"
#include "platform/legacy.h"
#include "platform/ports.h"
#include "platform/textcodec.h"
#include "programfile/FileLimits.h"
#include "programfile/modFileManagement.h"
#include "settings/DialogKeys.h"
#include "settings/modProperties.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTextDocument>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// A summary box's caption and the name of the parameter that holds its text.
struct SummaryRow {
    const char* caption;
    const char* parameter;
};
// The two Location rows differ only in their parameter, so the position in this table, not the
// caption, tells them apart. A new entry needs its box at the same place in the arrays of the
// constructor, Form_Load and cmdOK_Click.
const SummaryRow kSummary[] = {{"Part Number:", "PartNumber"}, {"Revision:", "Revision"},
                               {"Author:", "Author"},           {"Manager:", "Manager"},
                               {"Company:", "Company"},         {"Location:", "CompanyLocation"},
                               {"Customer:", "Customer"},       {"Location:", "CustomerLocation"}};

// Dereferenced without a test: a parameter list must exist before the dialog is made.
CParamList& params() { return *modGlobals::g().ParamList; }

// A label whose text can be marked with the mouse and copied. The design text only stands until
// Form_Load puts the real fact in its place.
QLabel* fact(const char* name, const char* designText)
{
    auto* l = new QLabel(QString::fromLatin1(designText));
    l->setObjectName(QString::fromLatin1(name));
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

// Disabled because it only shows the file's attribute; nothing here writes one back.
QCheckBox* attribute(const char* name, const char* caption)
{
    auto* c = new QCheckBox(QString::fromLatin1(caption));
    c->setObjectName(QString::fromLatin1(name));
    c->setEnabled(false);
    return c;
}

}  // namespace

frmProperties::frmProperties(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmProperties"));
    setWindowTitle(QStringLiteral("File Properties"));
    tabSetup = new QTabWidget(this);
    tabSetup->setObjectName(QStringLiteral("tabSetup"));

    // General
    auto* general = new QWidget;
    auto* gl = new QGridLayout(general);
    Image1 = new QLabel;
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(QApplication::style()->standardIcon(QStyle::SP_FileIcon).pixmap(32, 32));
    lblName = fact("lblName", "");
    gl->addWidget(Image1, 0, 0);
    gl->addWidget(lblName, 0, 1);
    lblType = fact("lblType", "Type");
    lblLocation = fact("lblLocation", "");
    lblSize = fact("lblSize", "Size");
    lblCreated = fact("lblCreated", "Created");
    lblModified = fact("lblModified", "Modified");
    lblAccessed = fact("lblAccessed", "Accessed");
    // The program's name and folder are broken into lines where they are
    // long: a program deep in long folders no longer makes the dialog wider
    // than the screen, its OK and Cancel out of reach.
    for (QLabel* l : {lblName, lblLocation}) {
        l->setWordWrap(true);
        // An explicit minimum replaces the one the label works out from its text, so a long name
        // without a place to break cannot force the page wider.
        l->setMinimumWidth(1);
    }
    const std::pair<const char*, QLabel*> rows[] = {{"Type:", lblType},         {"Location:", lblLocation},
                                                    {"Size:", lblSize},         {"Created:", lblCreated},
                                                    {"Modified:", lblModified}, {"Accessed:", lblAccessed}};
    int r = 1;
    // Caption and value share row r, which goes up only with the value. The six facts take rows 1
    // to 6 below the name, and r leaves the loop as 7, the row of the attributes.
    for (const auto& [caption, label] : rows) {
        gl->addWidget(new QLabel(QString::fromLatin1(caption)), r, 0);
        gl->addWidget(label, r++, 1);
    }
    chkReadOnly = attribute("chkReadOnly", "Read-only");
    chkHidden = attribute("chkHidden", "Hidden");
    chkArchive = attribute("chkArchive", "Archive");
    chkSystem = attribute("chkSystem", "System");
    auto* attributes = new QGridLayout;
    attributes->addWidget(chkReadOnly, 0, 0);
    attributes->addWidget(chkHidden, 0, 1);
    attributes->addWidget(chkArchive, 1, 0);
    attributes->addWidget(chkSystem, 1, 1);
    gl->addWidget(new QLabel(QStringLiteral("Attributes:")), r, 0, Qt::AlignTop);
    gl->addLayout(attributes, r++, 1);
    gl->setColumnStretch(1, 1);
    // r is now 8, an empty row that takes the spare height and keeps the facts together at the
    // top.
    gl->setRowStretch(r, 1);
    tabSetup->addTab(general, QStringLiteral("General "));

    // Summary
    auto* summary = new QWidget;
    auto* sl = new QFormLayout(summary);
    // Holds the addresses of the member pointers, so the loop can create each box and store it in
    // its member. The names below follow the same order.
    std::array<QLineEdit**, 8> boxes{&txtPartNumber, &txtRevision, &txtAuthor,   &txtManager,
                                     &txtCompany,    &txtCompanyLocation, &txtCustomer, &txtCustomerLocation};
    const char* names[] = {"txtPartNumber", "txtRevision", "txtAuthor",   "txtManager",
                           "txtCompany",    "txtCompanyLocation", "txtCustomer", "txtCustomerLocation"};
    for (size_t i = 0; i < boxes.size(); ++i) {
        *boxes[i] = new QLineEdit;
        (*boxes[i])->setObjectName(QString::fromLatin1(names[i]));
        sl->addRow(QString::fromLatin1(kSummary[i].caption), *boxes[i]);
    }
    txtNotes = new QPlainTextEdit;
    txtNotes->setObjectName(QStringLiteral("txtNotes"));
    // Tab moves on to the next control instead of putting a tab character into the notes.
    txtNotes->setTabChangesFocus(true);
    txtNotes->setMinimumHeight(80);
    sl->addRow(QStringLiteral("Notes:"), txtNotes);
    tabSetup->addTab(summary, QStringLiteral("Summary"));

    // Custom
    auto* custom = new QWidget;
    auto* cl = new QGridLayout(custom);
    cl->addWidget(new QLabel(QStringLiteral("Custom Data Fields:")), 0, 0, 1, 2);
    // Pair i stands in grid row i, below the heading in row 0. Row 9 stays empty and takes the
    // spare height.
    for (int i = 1; i <= 8; ++i) {
        txtCustomTitle[size_t(i)] = new QLineEdit;
        txtCustomTitle[size_t(i)]->setObjectName(QStringLiteral("txtCustomTitle%1").arg(i));
        txtCustomTitle[size_t(i)]->setMaximumWidth(140);
        txtCustomComment[size_t(i)] = new QLineEdit;
        txtCustomComment[size_t(i)]->setObjectName(QStringLiteral("txtCustomComment%1").arg(i));
        cl->addWidget(txtCustomTitle[size_t(i)], i, 0);
        cl->addWidget(txtCustomComment[size_t(i)], i, 1);
    }
    cl->setColumnStretch(1, 1);
    cl->setRowStretch(9, 1);
    tabSetup->addTab(custom, QStringLiteral("Custom"));

    // This call creates cmdOK and cmdCancel, so it must come before they are connected.
    LayOutPagesAndButtons(this, tabSetup, cmdOK, cmdCancel);
    resize(440, 400);

    connect(cmdOK, &QPushButton::clicked, this, &frmProperties::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmProperties::cmdCancel_Click);
    // Connected after the pages are added: adding the first page already changes the current one,
    // and that change should not move the focus.
    connect(tabSetup, &QTabWidget::currentChanged, this, &frmProperties::tabSetup_Click);
    // Watches the controls that exist at this moment, so it comes after the last of them. The
    // dialog owns it as its parent.
    new DialogKeys(this);

    Form_Load();
}

// Each call builds a new dialog, so the facts and texts are read afresh, and returns when the user
// has closed it.
void frmProperties::ShowProperties(QWidget* parent)
{
    frmProperties d(parent);
    d.exec();
}

void frmProperties::Form_Load()
{
    const QString path = modGlobals::g().ProgramFilePath;
    lblName->setText(modFileManagement::GetBaseName(path));
    // Upper case for display only.
    lblLocation->setText(legacy::UCase(modFileManagement::GetFilePath(path)));

    // Read once, so the check boxes and the texts below describe the same state of the file.
    const modProperties::FileFacts facts = modProperties::ReadFileFacts(path);
    chkReadOnly->setChecked(facts.readOnly);
    chkArchive->setChecked(facts.archive);
    chkHidden->setChecked(facts.hidden);
    chkSystem->setChecked(facts.system);
    const modProperties::FileFactTexts texts = modProperties::ShowFileInfo(facts);
    lblType->setText(texts.type);
    lblSize->setText(texts.size);
    lblCreated->setText(texts.created);
    lblModified->setText(texts.modified);
    lblAccessed->setText(texts.accessed);

    CParamList& p = params();
    const std::array<QLineEdit*, 8> boxes{txtPartNumber, txtRevision, txtAuthor,   txtManager,
                                          txtCompany,    txtCompanyLocation, txtCustomer, txtCustomerLocation};
    for (size_t i = 0; i < boxes.size(); ++i) boxes[i]->setText(legacy::ToText(p.Val(QLatin1String(kSummary[i].parameter))));
    // Setting the text leaves the document unmodified. cmdOK_Click reads that flag to tell whether
    // the user has edited the notes.
    txtNotes->setPlainText(legacy::ToText(p.Val(QStringLiteral("Notes"))));
    for (int i = 1; i <= 8; ++i) {
        txtCustomTitle[size_t(i)]->setText(legacy::ToText(p.Val(QStringLiteral("CustomTitle%1").arg(i))));
        txtCustomComment[size_t(i)]->setText(legacy::ToText(p.Val(QStringLiteral("CustomComment%1").arg(i))));
    }
}

// Why the text of the box captioned caption cannot be saved, or empty.
QString Unsaveable(const QString& caption, const QString& text)
{
    // The length is checked first, so a text that is too long and also holds a character that
    // cannot be stored is reported for its length.
    if (!programfile::TextFits(text))
        return QStringLiteral("%1 can hold at most %2 characters (now %3).")
            .arg(caption, QString::number(programfile::MaxStringBytes), QString::number(programfile::TextBytes(text)));
    const qsizetype at = textcodec::FirstUnstorable(text);
    if (at < 0) return QString();
    // A character above U+FFFF takes two UTF-16 units, a high and a low surrogate. Both are
    // quoted, since one alone would not show the character.
    return QStringLiteral("%1 holds the character \"%2\", which can not be saved.")
        .arg(caption, text.mid(at, text.at(at).isHighSurrogate() ? 2 : 1));
}

void frmProperties::cmdOK_Click()
{
    const std::array<QLineEdit*, 8> boxes{txtPartNumber, txtRevision, txtAuthor,   txtManager,
                                          txtCompany,    txtCompanyLocation, txtCustomer, txtCustomerLocation};
    // Every box is checked first: a text the program file cannot hold (too
    // long, or with a character it has not) is named and nothing is set.
    struct Box {
        // One text to check: its box, the index of its tab page (1 Summary, 2 Custom, in the order
        // they were added) and the reason it is refused, empty when it can be saved.
        QWidget* box;
        int page;
        QString why;
    };
    std::vector<Box> texts;
    texts.push_back({txtNotes, 1, Unsaveable(QStringLiteral("Notes"), txtNotes->toPlainText())});
    // chopped(1) takes the colon off the caption, so the message begins with Part Number and not
    // Part Number: with its colon.
    for (size_t i = 0; i < boxes.size(); ++i)
        texts.push_back({boxes[i], 1, Unsaveable(QString::fromLatin1(kSummary[i].caption).chopped(1), boxes[i]->text())});
    for (int i = 1; i <= 8; ++i) {
        QLineEdit* title = txtCustomTitle[size_t(i)];
        QLineEdit* comment = txtCustomComment[size_t(i)];
        texts.push_back({title, 2, Unsaveable(QStringLiteral("Custom Title %1").arg(i), title->text())});
        texts.push_back({comment, 2, Unsaveable(QStringLiteral("Custom Comment %1").arg(i), comment->text())});
    }
    // Only the first refused text is reported at each OK. The notes are first in the list, so they
    // are named before the boxes above them.
    for (const Box& b : texts) {
        if (b.why.isEmpty()) continue;
        ports::MsgBox(b.why, ports::Buttons::OK, ports::Icon::Exclamation, windowTitle());
        // The page is changed before the focus is set, because the change runs tabSetup_Click,
        // which puts the focus on the page's first box.
        tabSetup->setCurrentIndex(b.page);
        b.box->setFocus(Qt::OtherFocusReason);
        return;
    }
    hide();
    CParamList& p = params();
    for (size_t i = 0; i < boxes.size(); ++i) p.SetVal(QLatin1String(kSummary[i].parameter), boxes[i]->text());
    for (int i = 1; i <= 8; ++i) {
        p.SetVal(QStringLiteral("CustomTitle%1").arg(i), txtCustomTitle[size_t(i)]->text());
        p.SetVal(QStringLiteral("CustomComment%1").arg(i), txtCustomComment[size_t(i)]->text());
    }
    // Notes left alone keep their stored line breaks.
    if (txtNotes->document()->isModified()) p.SetVal(QStringLiteral("Notes"), txtNotes->toPlainText());
    accept();
    // Set at every OK that passes the checks, even when no text differs from the stored one.
    modGlobals::SetDataChanged(true);
}

void frmProperties::cmdCancel_Click() { reject(); }

// The General page has nothing to type in, so the focus is left where it is.
void frmProperties::tabSetup_Click(int page)
{
    if (page == 1) txtPartNumber->setFocus(Qt::TabFocusReason);
    else if (page == 2) txtCustomTitle[1]->setFocus(Qt::TabFocusReason);
}
