/*
 * Translates between state names and codes by seeking in the states table that load opens. Before
 * load has run the lookups find no cursor and fall back on their argument.
 */
#include "bkState.h"

#include "ReferenceTable.h"
#include "TextCompare.h"

using namespace bk;

bkState::bkState(QObject* parent) : bkSession(parent)
{
    m_name = QStringLiteral("bkState");
}

void bkState::load()
{
    bkSession::load();
    guard("load", [&] {
        SessionScope scope(dataSession());
        // A copy of our own: lookups move its pointer.
        m_states = loadReferenceTable("states", {{"cState", "UPPER(cState)", "", false},
                                                  {"cFullname", "UPPER(cFullname)", "", false}});
        m_states->setAlias("states");
        dataSession().openReplacing(m_states);
    });
}

QString bkState::getStateCode(const QString& nameOrCode)
{
    if (nameOrCode.isEmpty()) return {};
    // The index keys are upper case, so the argument must be too. Trailing blanks of the stored
    // field are cut from the answer.
    if (m_states && m_states->seek(Value(nameOrCode.toUpper().toStdString()), "cFullname", 1))
        return QString::fromStdString(rtrim(m_states->get("cState").text()));
    // Any unmatched two-character text passes as a code, without a check against the table: "zz"
    // gives "ZZ".
    if (nameOrCode.size() == 2) return nameOrCode.toUpper();
    return nameOrCode;
}

QString bkState::getStateFullname(const QString& code)
{
    if (code.isEmpty()) return {};
    if (m_states && m_states->seek(Value(code.toUpper().toStdString()), "cState", 1))
        return QString::fromStdString(rtrim(m_states->get("cFullname").text()));
    return code;
}
