// Opening a file or a web address with the application the desktop associates with it.
#pragma once

#include <QString>

namespace orv {

// Asks the desktop to open the path or address, without waiting for the application.
// Above 32: success.  Otherwise a failure code: 2 missing file, 3 missing folder,
// 31 no associated application (or no opener installed), anything else a general failure.
int ExecuterShell(const QString& cible);

// The French message for a failure code.
QString MessageEchecShell(int code);

// Nothing for a code above 32; otherwise the warning box titled "Problème" with the code's message.
void SignalerResultatShell(int code);

// ExecuterShell, and on failure a warning box titled "Problème" with the code's message.
void OuvrirDocument(const QString& cible);

} // namespace orv
