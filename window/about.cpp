// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/about.h"

#include <QFile>

namespace tavorin {

// The version is escaped as HTML before it takes the place of %1, so a version holding "<" or "&"
// shows as plain text and cannot open a tag or an entity. Everything around it is fixed Slovenian
// HTML.
QString AboutText(const QString& version) {
  // QStringLiteral builds the text at compile time, and arg then fills its only placeholder, %1,
  // in the heading.
  return QStringLiteral(
             "<h3>Tavorin %1</h3>"
             "<p>Podnebni diagram (klimogram) enega kraja za učitelje in učence geografije.</p>"
             "<p><b>Licenca:</b> Tavorin je prosto programje pod licenco GNU General Public License, "
             "različica 3 ali poznejša (GPL-3.0-or-later).</p>"
             "<p><b>Knjižnice:</b> okno, slike in tisk so narejeni s knjižnico Qt 6 pod licenco GNU Lesser "
             "General Public License, različica 3 (LGPL-3.0); njena izvorna koda je na voljo pri projektu Qt "
             "in v paketu qt6-base distribucije Debian.</p>"
             "<p>Slike PNG stiska knjižnica zlib (Jean-loup Gailly in Mark Adler) pod licenco zlib.</p>"
             "<p><b>Pisava:</b> pisava diagrama »MS Sans Serif« (sserifee.fon) je iz projekta Wine "
             "(paket fonts-wine), pod licenco GNU Lesser General Public License, različica 2.1 ali "
             "poznejša (LGPL 2.1+). Slike za tisk pišejo besedilo s pisavo Liberation Sans "
             "(SIL Open Font License 1.1).</p>"
             "<p><b>Podatki primerov:</b> mesečna povprečja 1991–2020 iz WMO Climatological Standard "
             "Normals 1991–2020 (NOAA NCEI, accession 0253808), datoteki wmo_normals_9120_TAVG.csv in "
             "wmo_normals_9120_PRCP.csv.</p>"
             "<p><b>Novo v tej različici:</b></p><ul>"
             "<li>ob diagramu povprečna letna temperatura, letne padavine, razpon ter najtoplejši, "
             "najhladnejši, najbolj in najmanj namočen mesec;</li>"
             "<li>podnebni tip po Köppen–Geigerju in vrednosti zunaj osi diagrama;</li>"
             "<li>ukaz tavorin --figures za te številke v tabeli;</li>"
             "<li>»Odpri primer« s štirinajstimi kraji in »Nedavne datoteke«;</li>"
             "<li>meni »Pomoč« z navodili.</li></ul>")
      .arg(version.toHtmlEscaped());
}

// Reads from the Qt resource system, whose paths begin with ":/", and takes the bytes as UTF-8.
QString GuideHtml() {
  // If the resource cannot be opened, the result is an empty string rather than an error, so a
  // caller must accept empty HTML.
  QFile guide(QStringLiteral(":/tavorin/navodila.html"));
  // The guide is compiled into the program: it is always there.
  return guide.open(QIODevice::ReadOnly) ? QString::fromUtf8(guide.readAll()) : QString();
}

}  // namespace tavorin
