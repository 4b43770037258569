// A graph on a printer page, below what is already printed.
#include <QPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <cmath>

#include "base/Services.h"
#include "draw/CanvasQt.h"
#include "export/EtatEcran.h"
#include "export/Exports.h"
#include "model/MessagesGraphe.h"
#include "model/ReglagesGraphe.h"
#include "platform/Impression.h"
#include "ports/HoteGraphe.h"

// Draws the graph straight onto the page of the caller's painter, advancing `bas` so that
// successive graphs stack or move to a new page. The inner block holds the engine's print state:
// TetatEcran and the canvas live only there, and the flags are cleared before the repaint request.
// A painter that is inactive or not on a QPrinter, or a height that is not finite, draws nothing
// and ends in the error message.
bool VersImprimante(TgrapheVex& g, QPainter& imprimante, double HauteurGr, int& bas, int margePage) {
  auto& e = etatDessin();
  bool ok = false;
  {
    TetatEcran ecran(g);
    QPrinter* printer = dynamic_cast<QPrinter*>(imprimante.device());
    if (imprimante.isActive() && printer && std::isfinite(HauteurGr)) {
      TcanvasQt canvas(imprimante);
      g.setEchelle(canvas);
      const QRect page = printer->pageLayout().paintRectPixels(printer->resolution());
      Trect r{0, 0, page.width(), page.height()};
      e.facteurTrait = std::max(g.Marge / 20, 1);
      const int a = margePage >= 0 ? margePage : printer->resolution() / 4;
      const int b = a / 2;
      if (printer->pageLayout().orientation() == QPageLayout::Landscape) {
        // A landscape graph takes the rest of the page, so it shares it only with a short heading:
        // at 600 dpi, a is 150 and bas may reach 450.
        if (bas > 3 * a) {
          printer->newPage();
          bas = b;
        }
        r.Top += bas + b;
        bas = r.Bottom;
        r.Bottom -= a;
        r.Right -= a;
        r.Left += a;
      } else {
        r.Right -= a;
        r.Left += a;
        const int h = static_cast<int>(std::lround((r.Bottom - r.Top) * std::clamp(HauteurGr, 0.0, 1.0)));
        r.Top = bas + b;
        r.Bottom = r.Top + h;
        // With a page 7000 high, h 3500, a 150 and bas 4000, the bottom would be 7575: the graph
        // moves to rows 150 to 3650 of a new page and bas becomes 3725.
        if (page.height() < r.Bottom) {
          printer->newPage();
          r.Top = a;
          r.Bottom = a + h;
        }
        bas = r.Bottom + b;
      }
      g.LimiteFenetre = r;
      canvas.SetClip(&r);
      e.enImpression = true;
      e.enMonochrome = printer->colorMode() == QPrinter::GrayScale || reglagesGraphe().imprimanteMonochrome;
      g.canvas = &canvas;
      g.Draw();
      if (&imprimante == CanevasImpression()) MarquePageImprimee();
      canvas.SetTexteOpaque(false, g.hote().CouleurFenetre());
      e.enImpression = false;
      canvas.SetClip(nullptr);
      g.resetEchelle();
      ok = true;
    }
    e.facteurTrait = 1;
    e.enImpression = false;
    e.enMonochrome = false;
  }
  if (!ok) AfficheErreur(MsgImprimante);
  g.hote().DemandeRepeint();
  return ok;
}
