#!/usr/bin/python3
# The program as a screen reader finds it over the desktop's accessibility bus (AT-SPI): started
# on a virtual X server, in a session bus of its own, after the desktop's accessibility has been
# switched on as a screen reader switches it on when it starts (no variable of Qt's forcing it).
# The consultation window is found as a frame named by its caption, with its controls named in
# French; pressing "Créer/modifier les documents" through the bus opens the editing window, found
# as a dialog with its glyph buttons named by what they do.  The controls never shown are not on
# the bus.  A selection made through the bus shows the word it found marked in the text, which the
# bus reads as a background colour.
#
# The registry of the accessibility bus is started and answering before the program starts: the
# program registers with it once, as it starts, and stays off the bus when no registry answers then.
#
# Usage: lecteur_ecran.py PROGRAMME DOSSIER_EXEMPLE (run by lecteur_ecran.sh, on a virtual X server
# and in a session bus of its own).
import os
import shutil
import subprocess
import sys
import tempfile
import time

import dbus

ACCESSIBLE = "org.a11y.atspi.Accessible"
REGISTRE = "org.a11y.atspi.Registry"
# Seconds, at the most, for the registry or the program to answer: generous, for a machine loaded
# by other tests; an answer ends the wait at once.
ATTENTE = 90


def echec(message):
    print("ÉCHEC : " + message, file=sys.stderr)
    sys.exit(1)


class Noeud:
    def __init__(self, bus, nom_bus, chemin):
        self.bus, self.nom_bus, self.chemin = bus, nom_bus, chemin
        self.objet = bus.get_object(nom_bus, chemin, introspect=False)

    def nom(self):
        return str(self.objet.Get(ACCESSIBLE, "Name", dbus_interface="org.freedesktop.DBus.Properties"))

    def role(self):
        return str(self.objet.GetRoleName(dbus_interface=ACCESSIBLE))

    def montre(self):
        """The object is shown (the SHOWING state, 25, of AT-SPI's state set)."""
        etats = self.objet.GetState(dbus_interface=ACCESSIBLE)
        return bool(etats[0] & (1 << 25))

    def enfants(self):
        return [Noeud(self.bus, str(b), str(c)) for b, c in self.objet.GetChildren(dbus_interface=ACCESSIBLE)]

    def tout(self, limite=3000):
        """Every object below this one, depth first, as (node, role, name)."""
        r, pile = [], list(reversed(self.enfants()))
        while pile and len(r) < limite:
            n = pile.pop()
            r.append((n, n.role(), n.nom()))
            pile.extend(reversed(n.enfants()))
        return r

    def appuyer(self):
        # Qt gives the actions' names in the program's language, Qt's French translations loaded.
        actions = [str(a[0]) for a in self.objet.GetActions(dbus_interface="org.a11y.atspi.Action")]
        appui = [i for i, a in enumerate(actions) if a in ("Press", "Appuyer")]
        if not appui:
            echec("pas d'action « Appuyer » sur %s (%s)" % (self.nom(), actions))
        try:
            # A button that opens a modal window answers once the window closes: the answer is not
            # waited for.
            self.objet.DoAction(appui[0], dbus_interface="org.a11y.atspi.Action", timeout=2)
        except dbus.exceptions.DBusException:
            pass


def registre(a11y):
    """The root of the registry, once it answers: the first call starts it."""
    fin = time.monotonic() + ATTENTE
    while True:
        racine = Noeud(a11y, REGISTRE, "/org/a11y/atspi/accessible/root")
        try:
            racine.enfants()
            return racine
        except dbus.exceptions.DBusException as e:
            if time.monotonic() > fin:
                echec("le registre de l'accessibilité ne répond pas : %s" % e)
        time.sleep(0.3)


def fenetre(racine, programme, role, nom):
    """The top-level object of `role` named `nom`, waited for while the program runs."""
    fin = time.monotonic() + ATTENTE
    vus, erreur = [], None
    while time.monotonic() < fin:
        if programme.poll() is not None:
            echec("le programme s'est arrêté (code %d) sans montrer de %s « %s »" % (programme.returncode, role, nom))
        try:
            for app in racine.enfants():
                for f in app.enfants():
                    vus.append((f.role(), f.nom()))
                    if f.role() == role and f.nom() == nom:
                        return f
        except dbus.exceptions.DBusException as e:
            erreur = e
        time.sleep(0.3)
    echec("pas de %s « %s » sur le bus (vus : %s%s)" %
          (role, nom, sorted(set(vus)), "" if erreur is None else " ; dernière erreur : %s" % erreur))


def verifier(objets, attendus, quoi):
    presents = {(r, n) for _, r, n in objets}
    for role, nom in attendus:
        if (role, nom) not in presents:
            echec("%s : pas de %s « %s » ; trouvés : %s" % (quoi, role, nom, sorted(presents)))
    controles = {"push button", "radio button", "combo box", "list", "text", "entry", "scroll bar", "link"}
    for n, role, nom in objets:
        if role in controles and n.montre() and (len([c for c in nom if c.isalpha()]) < 2 or nom.startswith("Option")):
            echec("%s : un contrôle (%s) sans nom à lui : « %s »" % (quoi, role, nom))


def marques_lues(consultation, objets):
    """A selection made through the bus (potiron, typed in the first criterion box, searched in the
    texts): the word found in the text shown reads as a run of its own with a background colour,
    the text before it without one."""
    filtre = [n for n, r, nom in objets if r == "text" and nom == "Filtre de recherche 1"][0]
    filtre.objet.SetTextContents("potiron", dbus_interface="org.a11y.atspi.EditableText")
    [n for n, r, nom in objets if r == "push button" and nom == "Selectionner"][0].appuyer()
    texte = [n for n, r, nom in objets if r == "text" and nom == "Texte"][0]
    fin = time.monotonic() + ATTENTE
    while True:
        contenu = str(texte.objet.GetText(0, -1, dbus_interface="org.a11y.atspi.Text"))
        position = contenu.find("potiron")
        if position >= 0:
            attributs, debut, fin_passage = texte.objet.GetAttributes(position, dbus_interface="org.a11y.atspi.Text")
            if "bg-color" in attributs:
                break
        if time.monotonic() > fin:
            echec("pas de passage marqué lu sur le bus dans « %s »" % contenu)
        time.sleep(0.3)
    if (debut, fin_passage) != (position, position + len("potiron")):
        echec("le passage marqué lu sur le bus va de %d à %d, pas de %d à %d" %
              (debut, fin_passage, position, position + len("potiron")))
    avant, _, _ = texte.objet.GetAttributes(0, dbus_interface="org.a11y.atspi.Text")
    if "bg-color" in avant:
        echec("le début du texte est lu comme marqué : %s" % dict(avant))


def main():
    programme, exemple = sys.argv[1], sys.argv[2]
    session = dbus.SessionBus()
    bus_a11y = session.get_object("org.a11y.Bus", "/org/a11y/bus")
    dbus.Interface(bus_a11y, "org.freedesktop.DBus.Properties").Set("org.a11y.Status", "IsEnabled", True)
    adresse = str(dbus.Interface(bus_a11y, "org.a11y.Bus").GetAddress())
    a11y = dbus.bus.BusConnection(adresse)
    racine = registre(a11y)

    dossier = tempfile.mkdtemp()
    for f in os.listdir(exemple):
        shutil.copy(os.path.join(exemple, f), dossier)
    env = dict(os.environ, QT_QPA_PLATFORM="xcb")
    env.pop("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", None)
    p = subprocess.Popen([programme, "--dossier", dossier], stdin=subprocess.DEVNULL, env=env)
    try:
        consultation = fenetre(racine, p, "frame", "ORV2 - Gestion de textes : consultation")
        objets = consultation.tout()
        verifier(objets, [("push button", "Créer/modifier les documents"), ("radio button", "Titre"),
                          ("radio button", "Mots clés"), ("combo box", "Documents"), ("list", "Thèmes"),
                          ("list item", "Recettes de saison"), ("push button", "À propos d'ORV2")],
                 "consultation")
        # Four criterion boxes and four document boxes: the hidden identifier box and the fifth,
        # always empty, criterion box are not on the bus.
        boites = len([1 for _, r, _ in objets if r == "text"])
        if boites != 8:
            echec("consultation : %d boîtes de texte sur le bus, 8 attendues" % boites)
        marques_lues(consultation, objets)
        bouton = [n for n, r, nom in objets if r == "push button" and nom == "Créer/modifier les documents"][0]
        bouton.appuyer()
        creation = fenetre(racine, p, "dialog", "ORV2 - Gestion de textes  : création et modification")
        verifier(creation.tout(), [("push button", "Retour à la consultation"), ("push button", "Supprimer le thème"),
                                   ("push button", "Ajouter le thème"), ("push button", "Stress test"),
                                   ("link", "Ouvre la documentation d'ORV2")], "création")
    finally:
        p.kill()
        p.wait()
        shutil.rmtree(dossier, ignore_errors=True)
    print("arbre accessible lu sur le bus : consultation %d objets, création atteinte" % len(objets))


if __name__ == "__main__":
    main()
