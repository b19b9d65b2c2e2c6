#include "bkContainers.h"

#include "ControlKit.h"
#include "bkErrorMgr.h"
#include "Cursor.h"
#include "DataSession.h"
#include "bkCopyButton.h"
#include "bkGetButton.h"
#include "bkImageControl.h"
#include "bkLabelControl.h"
#include "bkShape.h"
#include "bkTextControls.h"
#include "bkTimer.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QHBoxLayout>
#include <QMouseEvent>

namespace {
// A picker row: the box stretches, the button keeps its size.
void pickerLayout(QWidget* owner, QWidget* box, QWidget* button)
{
    auto* row = new QHBoxLayout(owner);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(box, 1);
    button->setFixedWidth(24);
    row->addWidget(button);
}
} // namespace

bkClearableTextbox::bkClearableTextbox(QWidget* parent)
    : bkContainerControl(parent), shpBackground(bk::ui::namedMember<bkShape>(this, "shpBackground")),
      txtFind(bk::ui::namedMember<bkTextBox>(this, "txtFind")), imgX(bk::ui::namedMember<bkImageControl>(this, "imgX")),
      tmrFind(new bkTimer(this)), lblTextBox(bk::ui::namedMember<bkLabelControl>(this, "lblTextBox"))
{
    shpBackground->setAutoFillBackground(true);
    tmrFind->setObjectName(QStringLiteral("tmrFind"));
    tmrFind->setInterval(600);
    tmrFind->setEnabled(false);
    imgX->setPicture(bk::ui::graphicsFile(QStringLiteral("x.gif")));
    imgX->setCursor(Qt::PointingHandCursor);
    imgX->installEventFilter(this);
    lblTextBox->setAttribute(Qt::WA_TransparentForMouseEvents);
    lblTextBox->setStyleSheet(QStringLiteral("color: gray;"));
    connect(txtFind, &QLineEdit::textChanged, this, [this] { showPlaceholder(); });
    resize(200, 24);
    placeMembers();
}

void bkClearableTextbox::setTextBoxLabel(const QString& text)
{
    m_cTextBoxLabel = text;
    showPlaceholder();
}

void bkClearableTextbox::showPlaceholder() { lblTextBox->setText(txtFind->text().isEmpty() ? m_cTextBoxLabel : QString()); }

void bkClearableTextbox::clearTextBox()
{
    guard("clearTextBox", [this] { txtFind->setValue(QString()); });
}

void bkClearableTextbox::filterWhenSettled(QObject* context, std::function<void(const QString&)> apply, const char* origin)
{
    connect(txtFind, &QLineEdit::textChanged, context, [this] {
        tmrFind->stop();
        tmrFind->start();
    });
    connect(tmrFind, &QTimer::timeout, context, [this, apply = std::move(apply), origin] {
        tmrFind->stop();
        bk::atBoundary([&] { apply(bk::ui::filterText(txtFind->text())); }, origin);
    });
}

bool bkClearableTextbox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == imgX && event->type() == QEvent::MouseButtonRelease) clearTextBox();
    return bkContainerControl::eventFilter(watched, event);
}

void bkClearableTextbox::resizeEvent(QResizeEvent* e)
{
    bkContainerControl::resizeEvent(e);
    placeMembers();
}

void bkClearableTextbox::placeMembers()
{
    shpBackground->setGeometry(rect());
    txtFind->setGeometry(0, 0, std::max(0, width() - 25), height());
    lblTextBox->setGeometry(4, 0, std::max(0, width() - 29), height());
    imgX->setGeometry(width() - 19, (height() - 12) / 2, 12, 12);
}

bkTextBoxSelfLabeling::bkTextBoxSelfLabeling(QWidget* parent)
    : bkContainerControl(parent), txtSelfLabeling(bk::ui::namedMember<bkTextBox>(this, "txtSelfLabeling")),
      lblSelfLabeling(bk::ui::namedMember<bkLabelControl>(this, "lblSelfLabeling"))
{
    lblSelfLabeling->setAttribute(Qt::WA_TransparentForMouseEvents);
    lblSelfLabeling->setStyleSheet(QStringLiteral("color: gray;"));
    connect(txtSelfLabeling, &QLineEdit::textEdited, this, [this](const QString& text) {
        guard("interactiveChange", [&] {
            const auto bound = bk::ui::boundField(m_cControlSource);
            if (bound.cursor && !bound.cursor->eof()) bound.cursor->replace(bound.field, bk::Value(text.toStdString()));
            refreshLabel();
        });
    });
    resize(200, 24);
}

bool bkTextBoxSelfLabeling::init(const QVariantList& values)
{
    lblSelfLabeling->setText(m_cLabelCaption);
    refresh();
    return bkContainerControl::init(values);
}

void bkTextBoxSelfLabeling::refresh()
{
    if (const auto bound = bk::ui::boundField(m_cControlSource); bound.cursor && !bound.cursor->eof())
        txtSelfLabeling->setValue(bound.text());
    bkContainerControl::refresh();
    refreshLabel();
}

void bkTextBoxSelfLabeling::refreshLabel()
{
    const bool empty = txtSelfLabeling->text().isEmpty();
    lblSelfLabeling->setVisible(empty);
    txtSelfLabeling->setToolTip(empty ? QString() : m_cLabelCaption);
}

void bkTextBoxSelfLabeling::resizeEvent(QResizeEvent* e)
{
    bkContainerControl::resizeEvent(e);
    txtSelfLabeling->setGeometry(rect());
    lblSelfLabeling->setGeometry(rect().adjusted(4, 0, 0, 0));
}

bkDisplayTextBoxWithCopyButton::bkDisplayTextBoxWithCopyButton(QWidget* parent)
    : bkContainerControl(parent), txtDisplay(bk::ui::namedMember<bkDisplayTextBox>(this, "txtDisplay")),
      cmdCopy(bk::ui::namedMember<bkCopyButton>(this, "cmdCopy")), shpBackground(bk::ui::namedMember<bkShape>(this, "shpBackground")),
      lblMessage(bk::ui::namedMember<bkLabelControl>(this, "lblMessage"))
{
    lblMessage->setText(QStringLiteral("Copied to clipboard"));
    lblMessage->setAlignment(Qt::AlignCenter);
    shpBackground->setAutoFillBackground(true);
    shpBackground->hide();
    lblMessage->hide();
    cmdCopy->init();
    connect(cmdCopy, &QPushButton::clicked, this, [this] {
        guard("copy", [this] {
            QApplication::clipboard()->setText(txtDisplay->text().trimmed());
            showCopiedMsg();
        });
    });
    resize(220, 24);
    txtDisplay->setGeometry(0, 0, 194, 24);
    cmdCopy->setGeometry(196, 0, 24, 24);
}

bool bkDisplayTextBoxWithCopyButton::init(const QVariantList& values)
{
    const QRect box = txtDisplay->geometry();
    shpBackground->setGeometry(box.adjusted(1, 1, -1, -1));
    lblMessage->adjustSize();
    lblMessage->move(box.x() + (box.width() - lblMessage->width()) / 2, box.y() + (box.height() - lblMessage->height()) / 2);
    return bkContainerControl::init(values);
}

void bkDisplayTextBoxWithCopyButton::showCopiedMsg()
{
    shpBackground->show();
    shpBackground->raise();
    lblMessage->show();
    lblMessage->raise();
    bk::ui::interruptiblePause(1.5);
    shpBackground->hide();
    lblMessage->hide();
}

bkGetDir::bkGetDir(QWidget* parent)
    : bkContainerControl(parent), txtGetDir(bk::ui::namedMember<bkTextBox>(this, "txtGetDir")),
      cmdGetDir(bk::ui::namedMember<bkGetDirButton>(this, "cmdGetDir"))
{
    cmdGetDir->setProperty("cTarget", QStringLiteral("txtGetDir.value"));
    cmdGetDir->init();
    txtGetDir->installEventFilter(this);
    pickerLayout(this, txtGetDir, cmdGetDir);
}

QString bkGetDir::withSeparator(const QString& folder)
{
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/'))) return folder;
    return folder + QLatin1Char('/');
}

bool bkGetDir::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtGetDir && event->type() == QEvent::FocusOut) {
        const QString v = withSeparator(txtGetDir->text());
        if (v != txtGetDir->text()) txtGetDir->setValue(v);
    }
    return bkContainerControl::eventFilter(watched, event);
}

bkGetFile::bkGetFile(QWidget* parent)
    : bkContainerControl(parent), txtGetFile(bk::ui::namedMember<bkTextBox>(this, "txtGetFile")),
      cmdGetFile(bk::ui::namedMember<bkGetFileButton>(this, "cmdGetFile"))
{
    cmdGetFile->setProperty("cTarget", QStringLiteral("txtGetFile.value"));
    cmdGetFile->init();
    pickerLayout(this, txtGetFile, cmdGetFile);
}

bkGetPictureFile::bkGetPictureFile(QWidget* parent) : bkGetFile(parent)
{
    cmdGetFile->setProperty("cFileExtensions", QStringLiteral("Image files:jpg,jpeg,gif,bmp,wbmp,tif,tiff,png"));
    cmdGetFile->setProperty("cText", QStringLiteral("Image"));
}
