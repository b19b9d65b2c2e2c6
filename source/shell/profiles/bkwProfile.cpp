#include "bkwProfile.h"

#include "bkOptionsMgr.h"

bkwProfile::bkwProfile(QObject* parent) : bkContainer(parent) {}

bool bkwProfile::init(const QVariantList& values)
{
    if (!bkContainer::init(values)) return false;
    m_options = bk::shell::makeProfileOptions(this, fileName(), m_rootName, m_kept, m_secrets);
    if (!m_options) return false;
    afterSettingsLoaded();
    return true;
}

QObject* bkwProfile::oOptionsMgr() const { return m_options.data(); }
bkOptionsMgr* bkwProfile::optionsMgr() const { return m_options.data(); }
