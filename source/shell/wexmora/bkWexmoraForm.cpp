#include "bkWexmoraForm.h"

bkWexmoraForm::bkWexmoraForm(QWidget* parent) : bkApplicationForm(parent)
{
    m_name = QStringLiteral("bkWexmoraForm");
    setObjectName(m_name);
    setCloseBox(true);
    resize(960, 640);
}
