// What a screen reader finds in the windows, through Qt's accessibility interface: each window a
// window, the frame a group, every control with a role and the name the window's table gives it
// (Construction names them), and nothing else.
//
// Qt's own interfaces serve the ordinary controls.  The program's own add what they lack:
// - a window or frame built from a table leaves out of its children the controls that are never
//   shown and the decorations (lines, rectangles), which a person never meets;
// - the drop-down list of titles is named by what it is for, its value being the title shown alone
//   (Qt names a drop-down list by its current text, here a title padded up to the identifier);
// - a picture that answers a click is a button, a text that answers a click (an address) a link,
//   and both can be pressed.
#pragma once

class QWidget;

namespace orv::ui {

// Installs the program's interfaces, once; the first window built does it.
void InstallerAccessibilite();

// `w` is left out of the tree: a control never shown, a decoration.
void CacherAuLecteur(QWidget* w);
bool CacheAuLecteur(const QWidget* w);

// `w` holds controls built from a table (a window, a frame): its children that are hidden from
// the reader are left out.
void MarquerConteneur(QWidget* w);

} // namespace orv::ui
