/*
 * Runs the toolbar customise dialog: a page for toolbars, a page whose commands are dragged onto
 * toolbars, and a page of options. Most changes go straight to the main window as they are made;
 * only the place of the "Netlist" toolbar waits for the Close button. open_ puts the main window
 * into customising mode and fills the controls, and btnClose_Click, reject or the destructor ends
 * that mode. Two flags keep filling apart from user action: filling_ silences the list handlers,
 * and ControlsPopulated silences two option boxes and tells showEvent whether to fill again.
 */
#include "shell/dlgCustomizeToolbars.h"

#include "platform/grid/TableGridView.h"
#include "platform/ports.h"
#include "platform/toolbars/ToolCollection.h"
#include "platform/toolbars/ToolDefs.h"
#include "shell/ShellUi.h"
#include "shell/ToolbarAppearance.h"
#include "shell/ToolbarCustomizing.h"
#include "shell/dlgNameToolbar.h"
#include "shell/frmMDIMain.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDrag>
#include <QEventLoop>
#include <QMenuBar>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace toolbarcustomizing;

// The list only gives commands away: DragOnly keeps it from taking drops, and single selection
// makes the current item the one that is dragged.
CustomizeToolList::CustomizeToolList(dlgCustomizeToolbars* dialog, QWidget* parent)
    : QListWidget(parent), dialog_(dialog)
{
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void CustomizeToolList::startDrag(Qt::DropActions)
{
    // The drag carries nothing but the tool's ID as text, which PopulateTools stored under
    // Qt::UserRole.
    QListWidgetItem* item = currentItem();
    if (!item) return;
    const QString id = item->data(Qt::UserRole).toString();
    auto* data = new QMimeData;
    data->setText(id);
    // The drag object takes over the mime data, and Qt disposes of the drag itself after exec.
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    if (!item->icon().isNull()) drag->setPixmap(item->icon().pixmap(iconSize()));
    // Must come before exec, which returns only when the drag is over: the "Netlist" toolbar has
    // to know beforehand whether to refuse this tool.
    dialog_->BeginToolDrag(id);
    // A copy: the list never loses the command.
    drag->exec(Qt::CopyAction, Qt::CopyAction);
    // Reached after a drop and after a cancelled drag alike, so the refusal never outlasts the
    // drag.
    dialog_->EndToolDrag();
}

namespace {

// A section heading followed by an etched rule to the right margin.
QWidget* heading(QLabel*& label, const QString& text, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* l = new QHBoxLayout(row);
    l->setContentsMargins(0, 0, 0, 0);
    // A heading has no access key: a doubled "&" shows as one.
    label = new QLabel(QString(text).replace(QStringLiteral("&&"), QStringLiteral("&")), row);
    auto* rule = new QFrame(row);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    l->addWidget(label);
    l->addSpacing(6);
    // The stretch gives the rule all the width the label leaves.
    l->addWidget(rule, 1);
    return row;
}

// Built afresh from the definitions on each call, so captions and visibility are current and the
// order is that of the definitions.
QList<ToolEntry> toolEntries(const toolbars::ToolCollection& tools)
{
    QList<ToolEntry> out;
    for (const toolbars::ToolDef& d : toolbars::toolDefinitions()) {
        // A definition that this collection does not hold gives no entry.
        if (!tools.Has(d.id)) continue;
        QAction* a = tools.Tool(d.id);
        // The tool's own caption (its text is the caption of its menu item).
        out << ToolEntry{d.id, a ? a->iconText() : d.caption, d.category, a && a->isVisible(), d.kind};
    }
    return out;
}

}  // namespace

// Builds the three pages, connects their signals and only then calls open_, which needs all the
// controls in place.
dlgCustomizeToolbars::dlgCustomizeToolbars(frmMDIMain* main) : QDialog(main), main_(main)
{
    setObjectName(QStringLiteral("dlgCustomizeToolbars"));
    setWindowTitle(QStringLiteral("Customize"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Held in a member as a function. The name goes in as the proposal and comes back as the typed
    // one; on a cancelled prompt it returns false and leaves the name alone.
    askName_ = [this](const QString& caption, QString& name, const QStringList& listed) {
        dlgNameToolbar prompt(listed, this);
        prompt.setWindowTitle(caption);
        prompt.Text1->setText(name);
        prompt.exec();
        if (!prompt.OKed()) return false;
        name = prompt.Name();
        return true;
    };

    auto* layout = new QVBoxLayout(this);
    SSActiveTabs1 = new QTabWidget(this);
    SSActiveTabs1->setObjectName(QStringLiteral("SSActiveTabs1"));
    layout->addWidget(SSActiveTabs1);

    // Toolbars.
    auto* pageToolbars = new QWidget(SSActiveTabs1);
    {
        auto* g = new QGridLayout(pageToolbars);
        auto* label = new QLabel(QStringLiteral("Too&lbars:"), pageToolbars);
        listToolBars = new QListWidget(pageToolbars);
        listToolBars->setObjectName(QStringLiteral("listToolBars"));
        label->setBuddy(listToolBars);
        btnNewToolbar = new QPushButton(QStringLiteral("&New..."), pageToolbars);
        btnRename = new QPushButton(QStringLiteral("Rename..."), pageToolbars);
        btnDelete = new QPushButton(QStringLiteral("Delete"), pageToolbars);
        btnReset = new QPushButton(QStringLiteral("&Reset"), pageToolbars);
        auto* buttons = new QVBoxLayout;
        for (QPushButton* b : {btnNewToolbar, btnRename, btnDelete, btnReset}) {
            // Without this a focused button would become the dialog's default, and Enter would
            // press it instead of Close.
            b->setAutoDefault(false);
            buttons->addWidget(b);
        }
        buttons->addStretch();
        g->addWidget(label, 0, 0);
        g->addWidget(listToolBars, 1, 0);
        g->addLayout(buttons, 1, 1);
        connect(listToolBars, &QListWidget::currentRowChanged, this, &dlgCustomizeToolbars::selectToolbar);
        // itemChanged comes for a change of text or flags as well as for a tick, so code that
        // alters entries must set filling_ around it.
        connect(listToolBars, &QListWidget::itemChanged, this, &dlgCustomizeToolbars::toolbarTicked);
        connect(btnNewToolbar, &QPushButton::clicked, this, &dlgCustomizeToolbars::btnNewToolbar_Click);
        connect(btnRename, &QPushButton::clicked, this, &dlgCustomizeToolbars::btnRename_Click);
        connect(btnDelete, &QPushButton::clicked, this, &dlgCustomizeToolbars::btnDelete_Click);
        connect(btnReset, &QPushButton::clicked, this, &dlgCustomizeToolbars::btnReset_Click);
    }
    SSActiveTabs1->addTab(pageToolbars, QStringLiteral("&Toolbars"));

    // Commands.
    auto* pageCommands = new QWidget(SSActiveTabs1);
    {
        auto* g = new QGridLayout(pageCommands);
        auto* labelC = new QLabel(QStringLiteral("C&ategories:"), pageCommands);
        auto* labelT = new QLabel(QStringLiteral("Too&ls:"), pageCommands);
        listCategories = new QListWidget(pageCommands);
        listCategories->setObjectName(QStringLiteral("listCategories"));
        listCategories->setMaximumWidth(170);
        listTools = new CustomizeToolList(this, pageCommands);
        listTools->setObjectName(QStringLiteral("listTools"));
        labelC->setBuddy(listCategories);
        labelT->setBuddy(listTools);
        g->addWidget(labelC, 0, 0);
        g->addWidget(labelT, 0, 1);
        g->addWidget(listCategories, 1, 0);
        g->addWidget(listTools, 1, 1);
        g->setColumnStretch(1, 1);
        connect(listCategories, &QListWidget::currentRowChanged, this, [this](int row) {
            // The second test avoids filling the tools list again for the category it already
            // shows.
            if (!filling_ && row != LastCategoryIndex) PopulateTools();
        });
    }
    SSActiveTabs1->addTab(pageCommands, QStringLiteral("&Commands"));

    // Options.
    auto* pageOptions = new QWidget(SSActiveTabs1);
    {
        auto* v = new QVBoxLayout(pageOptions);
        v->addWidget(heading(Label6, QStringLiteral("Netlist Toolbar"), pageOptions));
        // Has no handler: its state is read only when the dialog is closed with the Close button.
        chkNetlistTlbrBelow = new QCheckBox(QStringLiteral("Show &Netlist Toolbar Below Netlist Tabs"), pageOptions);
        v->addWidget(chkNetlistTlbrBelow);
        v->addWidget(heading(Label7, QStringLiteral("Text && Icons"), pageOptions));
        auto* g = new QGridLayout;
        auto* labelText = new QLabel(QStringLiteral("Te&xt Options:"), pageOptions);
        cmbTextOptions = new QComboBox(pageOptions);
        // The order is that of ToolbarAppearance::TextState, because the index is handed on as the
        // text state.
        cmbTextOptions->addItems(
            {QStringLiteral("Show Text Labels"), QStringLiteral("Selective Text on Right"), QStringLiteral("No Text Labels")});
        labelText->setBuddy(cmbTextOptions);
        auto* labelIcons = new QLabel(QStringLiteral("&Icon Sizes:"), pageOptions);
        cmbIconSizes = new QComboBox(pageOptions);
        // Index 1 means large icons, both here and in PopulateControls.
        cmbIconSizes->addItems({QStringLiteral("Small Icons"), QStringLiteral("Large Icons")});
        labelIcons->setBuddy(cmbIconSizes);
        g->addWidget(labelText, 0, 0);
        g->addWidget(cmbTextOptions, 0, 1);
        g->addWidget(labelIcons, 1, 0);
        g->addWidget(cmbIconSizes, 1, 1);
        g->setColumnStretch(2, 1);
        v->addLayout(g);
        chkGrayIcons = new QCheckBox(QStringLiteral("&Gray Icon Images until Mouse Over"), pageOptions);
        v->addWidget(chkGrayIcons);
        v->addWidget(heading(Label8, QStringLiteral("Other"), pageOptions));
        chkMenuScreenTips = new QCheckBox(QStringLiteral("&Show Screen Tips On Toolbars"), pageOptions);
        v->addWidget(chkMenuScreenTips);
        auto* h = new QHBoxLayout;
        auto* labelAnim = new QLabel(QStringLiteral("&Menu Animations:"), pageOptions);
        cmbMenuAnimations = new QComboBox(pageOptions);
        // The index itself is what the main window stores and returns as its menu animation, so
        // reordering these entries would change the meaning of the stored value.
        cmbMenuAnimations->addItems({QStringLiteral("(None)"), QStringLiteral("Random"), QStringLiteral("Unfold"),
                                     QStringLiteral("Slide"), QStringLiteral("Explode"), QStringLiteral("Fade In")});
        labelAnim->setBuddy(cmbMenuAnimations);
        h->addWidget(labelAnim);
        h->addWidget(cmbMenuAnimations);
        h->addStretch();
        v->addLayout(h);
        v->addStretch();

        connect(cmbTextOptions, &QComboBox::currentIndexChanged, this, [this](int i) {
            // Until PopulateControls has finished, index changes come from filling and are not
            // passed on.
            if (ControlsPopulated && i >= 0) main_->setToolbarTextState(i);
        });
        connect(cmbIconSizes, &QComboBox::currentIndexChanged, this, [this](int i) {
            if (ControlsPopulated && i >= 0) main_->setLgToolbarImages(i == 1);
        });
        // These handlers also run while the controls are filled, but then they only hand back the
        // value just read from the main window.
        connect(chkGrayIcons, &QCheckBox::toggled, this, [this](bool on) { main_->SetGrayIcons(on); });
        connect(chkMenuScreenTips, &QCheckBox::toggled, this, [this](bool on) { main_->SetScreenTips(on); });
        connect(cmbMenuAnimations, &QComboBox::currentIndexChanged, this, [this](int i) {
            if (i >= 0) main_->SetMenuAnimation(i);
        });
    }
    SSActiveTabs1->addTab(pageOptions, QStringLiteral("&Options"));
    connect(SSActiveTabs1, &QTabWidget::currentChanged, this, [this](int index) {
        // Index 1 is the Commands page, by the order of the addTab calls. It is filled again on
        // each visit because the icon size may have changed on the Options page.
        if (index == 1) PopulateTools();
    });

    btnClose = new QPushButton(QStringLiteral("Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setDefault(true);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(btnClose);
    layout->addLayout(bottom);
    connect(btnClose, &QPushButton::clicked, this, &dlgCustomizeToolbars::btnClose_Click);

    resize(480, 400);
    // Sets ControlsPopulated, so the first show does not fill the controls a second time.
    open_();
}

dlgCustomizeToolbars::~dlgCustomizeToolbars()
{
    // Ends customising mode also when the dialog is destroyed without being closed; after a normal
    // close it merely repeats the call.
    if (main_) main_->SetToolbarCustomizing(false);
}

dlgCustomizeToolbars* dlgCustomizeToolbars::instanceOf(const frmMDIMain* main)
{
    // Finds the dialog by the object name given in the constructor, so the two strings must stay
    // the same.
    return main ? main->findChild<dlgCustomizeToolbars*>(QStringLiteral("dlgCustomizeToolbars"),
                                                         Qt::FindDirectChildrenOnly)
                : nullptr;
}

// Returns only when the dialog has closed. An accepted dialog is deleted, while a rejected one
// stays hidden as a child of the main window and is used again next time.
void dlgCustomizeToolbars::ShowCustomize(frmMDIMain* main)
{
    if (!main) return;
    dlgCustomizeToolbars* d = instanceOf(main);
    if (!d) d = new dlgCustomizeToolbars(main);
    // Centred over the main window.
    const QRect m = main->frameGeometry();
    d->move(m.left() + (m.width() - d->width()) / 2, m.top() + (m.height() - d->height()) / 2);
    // Modal to the user, but the toolbars behind it take the drops of its
    // commands list: the window system refuses drops into a window that a
    // modal dialog blocks, so the dialog is shown modeless and the main
    // window's menus, workspace and tool clicks are shut meanwhile.
    // Shutting them moves the focus out of the workspace: that is no move
    // of the user's, so a row being typed is not asked about, and the keys
    // go back to where they were when the dialog closes (out of the menu
    // bar, whose keyboard mode the dialog ends, to where they were before).
    QPointer<dlgCustomizeToolbars> guard(d);
    // Stands in for exec(), which would make the dialog modal. Destruction ends the loop too, or
    // the call would wait for ever.
    QEventLoop loop;
    connect(d, &QDialog::finished, &loop, &QEventLoop::quit);
    connect(d, &QObject::destroyed, &loop, &QEventLoop::quit);
    QWidget* menus = main->menuBar();
    QWidget* workspace = main->centralWidget();
    // Noted before anything is disabled, since disabling the workspace takes the focus away from
    // it.
    const QPointer<QWidget> keys = main->KeysWidget();
    {
        // Lives until the end of the block, so it covers the return of the focus as well as its
        // loss.
        const TableGridView::FocusMovesHeld held;
        if (workspace) workspace->setEnabled(false);
        if (menus) menus->setEnabled(false);
        d->setModal(false);
        d->show();
        d->raise();
        d->activateWindow();
        loop.exec();
        // Enabled again before the focus is given back, because a disabled widget cannot take it.
        if (menus) menus->setEnabled(true);
        if (workspace) workspace->setEnabled(true);
        if (keys && keys->isVisible() && keys->isEnabled()) keys->setFocus(Qt::OtherFocusReason);
    }
    // The guard is null if the dialog was destroyed during the loop. The result tells Close
    // (accepted) from Esc or the title bar's button (rejected).
    if (guard && guard->result() == QDialog::Accepted) delete guard;
}

void dlgCustomizeToolbars::open_()
{
    // The "Netlist" toolbar comes back among the main window's toolbars for
    // as long as the dialog is open.
    netlistBelow_ = shell::tabBar().NetlistTlbrBelow();
    // The former value is saved first: from here on the tab bar answers false, whatever the user
    // had chosen.
    shell::tabBar().SetNetlistTlbrBelow(false);
    main_->SetToolbarCustomizing(true);
    // Takes the saved value, so the check box shows the user's setting and not the temporary one.
    PopulateControls(netlistBelow_);
}

void dlgCustomizeToolbars::showEvent(QShowEvent* e)
{
    // Shown again after it was only hidden: filled again.
    if (!ControlsPopulated) open_();
    QDialog::showEvent(e);
}

// The caller must set filling_ first: setting the flags and the tick emits itemChanged, and
// toolbarTicked would otherwise act on the entry as if the user had ticked it.
QListWidgetItem* dlgCustomizeToolbars::addToolbarEntry(const QString& name, bool visible)
{
    auto* item = new QListWidgetItem(name, listToolBars);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(visible ? Qt::Checked : Qt::Unchecked);
    return item;
}

// Loads every control from the main window. The order matters: the lists are filled with filling_
// set, the first rows are then chosen, and ControlsPopulated is set last.
void dlgCustomizeToolbars::PopulateControls(bool netlistBelow)
{
    filling_ = true;
    ControlsPopulated = false;
    cmbMenuAnimations->setCurrentIndex(main_->MenuAnimation());
    cmbTextOptions->setCurrentIndex(main_->ToolbarTextState());
    chkNetlistTlbrBelow->setChecked(netlistBelow);
    cmbIconSizes->setCurrentIndex(main_->LgToolbarImages() ? 1 : 0);
    chkGrayIcons->setChecked(main_->GrayIcons());
    chkMenuScreenTips->setChecked(main_->ScreenTips());

    // Clearing changes the current row and so calls selectToolbar, which returns at once while
    // filling_ is set.
    listToolBars->clear();
    for (const QString& name : toolbarcustomizing::ListedToolbars(main_->ToolbarNames()))
        addToolbarEntry(name, main_->ToolbarVisible(name));
    // Lifted here so that choosing the first row can set the buttons.
    filling_ = false;
    if (listToolBars->count() > 0) listToolBars->setCurrentRow(0);
    // Called directly as well, so the buttons are right even if the current row did not change and
    // no signal came.
    selectToolbar(listToolBars->currentRow());

    // Set again, so that choosing the first category does not fill the tools list; the single call
    // below does it.
    filling_ = true;
    listCategories->clear();
    listCategories->addItems(Categories(toolEntries(*main_->MainToolbars)));
    if (listCategories->count() > 0) listCategories->setCurrentRow(0);
    filling_ = false;
    PopulateTools();
    ControlsPopulated = true;
}

// Shows the tools of the current category, or an empty list when there is none. Size and images
// follow the main window's present icon setting.
void dlgCustomizeToolbars::PopulateTools()
{
    listTools->clear();
    const bool large = main_->LgToolbarImages();
    const int px = ToolbarAppearance::IconPixels(large);
    listTools->setIconSize(QSize(px, px));
    const QListWidgetItem* category = listCategories->currentItem();
    if (category) {
        for (const ListedTool& t : ToolsOf(toolEntries(*main_->MainToolbars), category->text())) {
            auto* item = new QListWidgetItem(t.text, listTools);
            // The ID travels with the entry because startDrag needs it and the shown text has lost
            // its "&" marks.
            item->setData(Qt::UserRole, t.id);
            if (!t.imageKey.isEmpty()) {
                const QPixmap image = ToolbarAppearance::Image(t.imageKey, large);
                // A tool without a drawing stays a line of text, and startDrag then sets no
                // pixmap.
                if (!image.isNull()) item->setIcon(QIcon(image));
            }
        }
    }
    // Remembered even when no category is current (-1), for the test in the row handler.
    LastCategoryIndex = listCategories->currentRow();
}

// Read from the entries on show, so additions, renamings and deletions made in this dialog count
// when a new name is tested.
QStringList dlgCustomizeToolbars::ListedToolbars() const
{
    QStringList out;
    for (int i = 0; i < listToolBars->count(); ++i) out << listToolBars->item(i)->text();
    return out;
}

void dlgCustomizeToolbars::selectToolbar(int row)
{
    if (filling_) return;
    QListWidgetItem* item = row >= 0 ? listToolBars->item(row) : nullptr;
    if (!item) return;  // nothing selected: the buttons keep their state
    // For "Main" this enables New and Reset; for "Custom1" it enables New, Rename and Delete.
    const ToolbarButtons b = ButtonsFor(IsBuiltInToolbar(item->text()));
    btnNewToolbar->setEnabled(b.newToolbar);
    btnRename->setEnabled(b.rename);
    btnDelete->setEnabled(b.remove);
    btnReset->setEnabled(b.reset);
}

// Runs for every change of an entry, the user's or the program's; those made under filling_ are
// ignored.
void dlgCustomizeToolbars::toolbarTicked(QListWidgetItem* item)
{
    if (filling_ || !item) return;
    const bool ticked = item->checkState() == Qt::Checked;
    if (item->text() == kMenuBar) {
        // The menu bar cannot be hidden here.
        if (!ticked) {
            const bool was = filling_;
            // Putting the tick back emits itemChanged again, and the flag stops that inner call.
            filling_ = true;
            item->setCheckState(Qt::Checked);
            filling_ = was;
        }
        // The main window is not told in either case, since nothing about the menu bar has
        // changed.
        return;
    }
    main_->SetToolbarVisible(item->text(), ticked);
}

void dlgCustomizeToolbars::btnNewToolbar_Click()
{
    // Proposed against all toolbar names, including "Netlist", which the list leaves out.
    QString name = NewToolbarName(main_->ToolbarNames());
    if (!askName_(QStringLiteral("New Toolbar"), name, ListedToolbars())) return;
    // An entry is added only once the main window has made the toolbar.
    if (!main_->AddToolbar(name)) return;
    filling_ = true;
    // Added unticked and silently, so that the tick set below is a real change and reaches the
    // main window through toolbarTicked.
    QListWidgetItem* item = addToolbarEntry(name, false);
    filling_ = false;
    item->setCheckState(Qt::Checked);  // shows the new toolbar
    // Goes through selectToolbar, which enables the buttons for a toolbar of the user's own.
    listToolBars->setCurrentItem(item);
}

void dlgCustomizeToolbars::btnRename_Click()
{
    QListWidgetItem* item = listToolBars->currentItem();
    // Enabled buttons do not prove a selection: after a deletion nothing is selected, but the
    // buttons keep their state.
    if (!item || !item->isSelected()) return;
    const QString old = item->text();
    QString name = old;
    if (!askName_(QStringLiteral("Rename Toolbar"), name, ListedToolbars())) return;
    // The entry keeps its old text when the main window refuses the new name.
    if (!main_->RenameToolbar(old, name)) return;
    // A new text also emits itemChanged, which would otherwise set the toolbar's visibility again
    // under the new name.
    filling_ = true;
    item->setText(name);
    filling_ = false;
}

void dlgCustomizeToolbars::btnDelete_Click()
{
    QListWidgetItem* item = listToolBars->currentItem();
    if (!item || !item->isSelected()) return;
    const QString name = item->text();
    // Anything but OK leaves the toolbar as it is.
    if (ports::MsgBox(QStringLiteral("Are you sure you want to delete the '") + name + QStringLiteral("' toolbar?"),
                      ports::Buttons::OKCancel, ports::Icon::Exclamation,
                      ports::applicationTitle()) != ports::Answer::OK)
        return;
    if (!main_->RemoveToolbar(name)) return;
    filling_ = true;
    // takeItem hands the entry over to the caller, so it has to be deleted here.
    delete listToolBars->takeItem(listToolBars->row(item));
    // Taking the current entry out can make a neighbour current; this undoes it, so a second click
    // on Delete cannot hit a toolbar the user did not choose.
    listToolBars->setCurrentRow(-1);
    listToolBars->clearSelection();
    filling_ = false;
}

void dlgCustomizeToolbars::btnReset_Click()
{
    QListWidgetItem* item = listToolBars->currentItem();
    if (!item || !item->isSelected()) return;
    const QString name = item->text();
    if (ports::MsgBox(QStringLiteral("Are you sure you want to reset the changes made to the '") + name +
                          QStringLiteral("' toolbar?"),
                      ports::Buttons::OKCancel, ports::Icon::Exclamation,
                      ports::applicationTitle()) != ports::Answer::OK)
        return;
    // The list needs no update here, as name and entry stay the same.
    main_->ResetToolbar(name);
}

void dlgCustomizeToolbars::BeginToolDrag(const QString& toolId)
{
    const toolbars::ToolDef* d = toolbars::findToolDef(toolId);
    // Only a menu shuts the "Netlist" toolbar to drops. An ID without a definition changes
    // nothing.
    if (d && !IsOrdinaryCommand(d->kind)) main_->SetToolbarAcceptsDrops(kNetlistToolbar, false);
}

void dlgCustomizeToolbars::EndToolDrag()
{
    // Opens the toolbar again without asking what was dragged; after a button this changes
    // nothing.
    main_->SetToolbarAcceptsDrops(kNetlistToolbar, true);
}

void dlgCustomizeToolbars::btnClose_Click()
{
    // Replaces the temporary false set by open_ with the user's choice, the only option applied
    // here.
    shell::tabBar().SetNetlistTlbrBelow(chkNetlistTlbrBelow->isChecked());
    // Makes showEvent fill the controls again should this dialog be shown once more.
    ControlsPopulated = false;
    main_->SetToolbarCustomizing(false);
    // Emits finished, which ends the loop in ShowCustomize, and marks the dialog for deletion
    // there.
    accept();
}

// Reached by Esc and by the title bar's close button. Toolbars and options already changed stay
// changed, since they were applied at once; only the place of the "Netlist" toolbar is put back.
void dlgCustomizeToolbars::reject()
{
    // The option is not applied: the "Netlist" toolbar goes back where it was.
    ControlsPopulated = false;
    main_->SetToolbarCustomizing(false);
    shell::tabBar().SetNetlistTlbrBelow(netlistBelow_);
    // Comes last: it hides the dialog and emits finished, after which ShowCustomize goes on and
    // keeps the dialog for the next time.
    QDialog::reject();
}
