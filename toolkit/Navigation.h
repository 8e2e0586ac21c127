// What both windows do alike with a theme's documents: the title list, its scroll bar and the
// position label kept in step, stored values shown in the boxes, names of control arrays.
#pragma once

#include "Controles.h"

#include <QLabel>
#include <QString>
#include <string_view>

namespace orv::ui {

// The objectName of element i of a control array: "Saisie_2".
QString NomIndexe(const char* tableau, int i);

// A stored value (Windows-1252) as a box shows it: every line break mark "|" becomes CR LF.
QString ValeurAffichee(std::string_view valeur);

// Told when the file of the theme chosen is no longer in the folder (another program deleted or
// moved it): the theme shows empty, and the user knows why.
QString MessageThemeIntrouvable(const QString& fichier);

// The scroll bar under the title list (small change 1, large change 10, value 1) and the position
// label beside it (Arial 12, centred, opaque), placed in twips on their parent.
Defilement* CreerDefilementTitres(QWidget* parent, int gauche, int haut, int largeur, int hauteur);
QLabel* CreerEtiquettePosition(QWidget* parent, int gauche, int haut, int largeur, int hauteur);

// Scroll bar and label after the selected title: minimum, maximum and value set in one step, so
// that a shorter list does not first drag the value (and the displayed title) to its new maximum;
// the label counts from the list.
void MajPosition(ListeDeroulante& titres, Defilement& defilement, QLabel& position);

// The scroll bar moved: its value-th title is selected (which raises the list's click), then the
// position is set again.
void SuivreDefilement(ListeDeroulante& titres, Defilement& defilement, QLabel& position);

} // namespace orv::ui
