#include "bkListControls.h"

#include "ControlKit.h"
#include "Cursor.h"
#include "DataSession.h"

#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>

bkIncSearchCombobox::bkIncSearchCombobox(QWidget* parent) : bkCombobox(parent)
{
    // Typing is the search: the line edit shows the chosen row's text.
    setEditable(true);
    setCompleter(nullptr);
    setInsertPolicy(QComboBox::NoInsert);
    lineEdit()->installEventFilter(this);
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] {
        const bool printable = (m_lastKey >= 32 && m_lastKey < 127) || m_lastKey == Qt::Key_Backspace || m_lastKey == Qt::Key_Delete;
        if (printable && lineEdit()->cursorPosition() >= 1) guard("handleKey", [this] { handleKey(); });
    });
}

bool bkIncSearchCombobox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lineEdit() && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        m_lastKey = k->text().size() == 1 && k->text().at(0).unicode() >= 32 && k->key() != Qt::Key_Backspace &&
                            k->key() != Qt::Key_Delete
                        ? k->text().at(0).unicode()
                        : k->key();
    }
    return bkCombobox::eventFilter(watched, event);
}

void bkIncSearchCombobox::handleKey()
{
    QLineEdit* le = lineEdit();
    int pos = le->cursorPosition();
    if (m_lastKey == Qt::Key_Backspace) pos = std::max(0, pos - 1);
    const QString prefix = le->text().left(pos);
    for (int i = 0; i < count(); ++i) {
        if (itemText(i).toUpper().startsWith(prefix.toUpper())) {
            setCurrentIndex(i);
            le->setText(itemText(i));
            break;
        }
    }
    const int rest = int(le->text().trimmed().size()) - pos;
    if (rest > 0)
        le->setSelection(pos, rest);
    else
        le->setCursorPosition(pos);
}

void bkIncSearchCombobox::focusInEvent(QFocusEvent* e)
{
    bkCombobox::focusInEvent(e);
    lineEdit()->selectAll();
    auto& settings = bk::DataSession::current().settings();
    m_cOldExact = settings.exact ? QStringLiteral("ON") : QStringLiteral("OFF");
    settings.exact = false;
}

void bkIncSearchCombobox::focusOutEvent(QFocusEvent* e)
{
    bkCombobox::focusOutEvent(e);
    if (m_cOldExact == QStringLiteral("ON")) bk::DataSession::current().settings().exact = true;
}

bkComboBoxMapDriveLetter::bkComboBoxMapDriveLetter(QWidget* parent) : bkCombobox(parent)
{
    addItem(QString());
    for (char c = 'F'; c <= 'Z'; ++c) addItem(QString(QLatin1Char(c)) + QLatin1Char(':'));
}

bkFileTypeCombobox::bkFileTypeCombobox(QWidget* parent) : bkCombobox(parent)
{
    addItems({QStringLiteral("CSV"), QStringLiteral("DB"), QStringLiteral("SDF"), QStringLiteral("TSV"), QStringLiteral("XLS")});
}

bkCheckListBox::bkCheckListBox(QWidget* parent) : bkListBox(parent) {}

bool bkCheckListBox::init(const QVariantList& values)
{
    clear();
    m_aRowSelected.clear();
    QObject* host = bk::ui::hostForm(this);
    const QVariantList rows = host ? host->property("aCategoryList").toList() : QVariantList();
    bk::CursorPtr bound = bk::DataSession::current().find(m_cBoundAlias.toStdString());
    for (const QVariant& r : rows) {
        const QVariantList cols = r.toList();
        addItem(cols.value(0).toString());
        bool found = false;
        if (bound && cols.size() > 1) {
            const QVariant key = cols.at(1);
            const bk::Value k = key.typeId() == QMetaType::QString ? bk::Value(key.toString().toStdString())
                                                                 : bk::Value(int64_t(key.toLongLong()));
            const bk::RecNo was = bound->recno();
            found = bound->seek(k, m_cFK.toStdString());
            if (was > 0) bound->goTo(was);
        }
        m_aRowSelected.push_back(found ? 1 : 0);
        showState(count() - 1);
    }
    return bkListBox::init(values);
}

void bkCheckListBox::showState(int row)
{
    const char* picture = m_aRowSelected.value(row) ? "checkedbox.bmp" : "uncheckedbox.bmp";
    item(row)->setIcon(QIcon(bk::ui::graphicsFile(QString::fromLatin1(picture))));
}

void bkCheckListBox::toggle(int row)
{
    if (row < 0 || row >= m_aRowSelected.size()) return;
    m_aRowSelected[row] = m_aRowSelected[row] ? 0 : 1;
    showState(row);
}

void bkCheckListBox::keyPressEvent(QKeyEvent* e)
{
    bkListBox::keyPressEvent(e);
    if (e->key() == Qt::Key_Space) toggle(currentRow());
}

void bkCheckListBox::mousePressEvent(QMouseEvent* e)
{
    bkListBox::mousePressEvent(e);
    toggle(currentRow());
}
