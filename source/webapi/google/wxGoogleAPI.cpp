/*
 * Only passes the parent on to the API object base.
 */
#include "wxGoogleAPI.h"

wxGoogleAPI::wxGoogleAPI(QObject* parent) : bkAPIBizObj(parent) {}
