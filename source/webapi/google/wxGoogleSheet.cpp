/*
 * Only passes the parent on to the Google client base.
 */
#include "wxGoogleSheet.h"

wxGoogleSheet::wxGoogleSheet(QObject* parent) : wxGoogleAPI(parent) {}
