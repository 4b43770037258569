/*
 * Holds back the polylines of a drawing, each with a copy of the pen, render hints and clip in
 * force when it arrived, until Compose() lays them down. Small batches go straight through the
 * painter. Larger ones are cut into groups of consecutive polylines, rendered into separate
 * pictures by threads and blended in group order. State setters pass directly to the wrapped
 * canvas, while the other drawing calls run Compose() first. The destructor draws nothing, so
 * Compose() has to be called after the last polyline.
 */
#include "draw/CanvasCouches.h"

#include <QPaintEngine>
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "base/Processeurs.h"

// Returned by reference, so a caller can change the threshold. It is compared with the sum of
// poids_, 65536 at the start.
int& SeuilCouches() {
  static int seuil = 1 << 16;
  return seuil;
}

namespace {
long composees = 0;

// The groups' pictures' memory, kept from one drawing to the next on the thread that draws: memory the system gives
// afresh costs far more to touch than to clear again. Beyond the bound it is given back after the drawing.
constexpr std::size_t MemoireGardee = std::size_t{128} << 20;
std::vector<std::vector<uint32_t>>& Tampons() {
  thread_local std::vector<std::vector<uint32_t>> tampons;
  return tampons;
}
}  // namespace

long ImagesComposees() { return composees; }

// The cast to QImage relies on the devType() test before it. The transform must be identity
// because held points are used as device pixels, and opacity must be 1 because Tetat does not
// record it.
bool TcanvasCouches::Possible(TcanvasQt& q) {
  QPainter& p = q.painter();
  if (!p.isActive() || !p.device() || p.device()->devType() != QInternal::Image) return false;
  if (!p.paintEngine() || p.paintEngine()->type() != QPaintEngine::Raster) return false;
  const auto format = static_cast<const QImage*>(p.device())->format();
  if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied &&
      format != QImage::Format_ARGB32)
    return false;
  return p.deviceTransform().isIdentity() && p.opacity() == 1.0;
}

void TcanvasCouches::Polyligne(const Tpixel* p, int n) {
  if (n < 2) return;
  QPainter& pt = q_.painter();
  const QPen& stylo = pt.pen();
  if (pt.compositionMode() != QPainter::CompositionMode_SourceOver || stylo.brush().style() != Qt::SolidPattern) {
    // raster operations and blend modes other than source-over do not compose: drawn in place
    Compose();
    q_.Polyligne(p, n);
    return;
  }
  Tetat e{stylo, pt.renderHints(), pt.hasClipping(), {}};
  if (e.coupe) e.region = pt.clipRegion();
  // Only the last state is compared, so pens A, A, B, A store three states. The clip region is
  // copied only when clipping is on.
  if (etats_.empty() || !(etats_.back() == e)) etats_.push_back(std::move(e));
  // Records where the points will start, so it must precede the loop that appends them. An index
  // survives a reallocation of points_, which a pointer would not.
  traits_.push_back({static_cast<int>(etats_.size()) - 1, points_.size(), n});
  double longueur = 0;
  for (int i = 0; i < n; ++i) {
    points_.emplace_back(p[i].x, p[i].y);
    // Horizontal plus vertical distance, plus 1 a segment so that repeated points still cost
    // something: (0,0), (3,4), (3,4) weighs 8 + 1 = 9.
    if (i > 0) longueur += std::abs(p[i].x - p[i - 1].x) + std::abs(p[i].y - p[i - 1].y) + 1;
  }
  poids_.push_back(longueur);
}

// Draws the polylines from de up to but not including a. It only reads the members, which lets
// several threads run it at once on different painters.
void TcanvasCouches::Dessine(QPainter& p, std::size_t de, std::size_t a) const {
  int etat = -1;
  for (std::size_t i = de; i < a; ++i) {
    const Ttrait& t = traits_[i];
    if (t.etat != etat) {
      etat = t.etat;
      const Tetat& e = etats_[etat];
      p.setPen(e.stylo);
      p.setRenderHints(e.rendu, true);
      // The first call only switches hints on; this one switches off those the state lacks, so
      // none remain from the previous state.
      p.setRenderHints(~e.rendu, false);
      if (e.coupe) p.setClipRegion(e.region);
      else p.setClipping(false);
    }
    p.drawPolyline(points_.data() + t.debut, t.n);
  }
}

void TcanvasCouches::Compose() {
  if (traits_.empty()) return;
  QPainter& p = q_.painter();
  const std::size_t n = traits_.size();
  double total = 0;
  for (double w : poids_) total += w;
  // the processors are asked (a system call) only when the lines are worth the threads
  const std::size_t groupes =
      total < SeuilCouches() ? 1 : std::min<std::size_t>(std::max(ProcesseursDisponibles(), 2), n);
  if (groupes < 2) {
    // Dessine() overwrites the pen, hints and clip of the caller's painter.
    p.save();
    Dessine(p, 0, n);
    p.restore();
  } else {
    // groups of consecutive polylines sharing the work evenly
    std::vector<std::size_t> bornes{0};
    double cumul = 0;
    for (std::size_t i = 0; i < n && bornes.size() < groupes; ++i) {
      cumul += poids_[i];
      // Cuts where the running weight reaches the next equal share. Weights 30, 30, 40 in two
      // groups: 30 is below 50, 60 is not, so the bounds are 0, 2, 3. The test on i + 1 keeps the
      // last group from being empty.
      if (cumul >= total * static_cast<double>(bornes.size()) / static_cast<double>(groupes) && i + 1 < n)
        bornes.push_back(i + 1);
    }
    bornes.push_back(n);
    const std::size_t g = bornes.size() - 1;
    const QRect cadre(QPoint(0, 0), p.device() ? QSize(p.device()->width(), p.device()->height()) : QSize());
    // Taken on the calling thread and captured by reference: a worker calling Tampons() would get
    // its own list. The list is resized before the threads start, as growing it would move the
    // buffers.
    std::vector<std::vector<uint32_t>>& tampons = Tampons();
    if (tampons.size() < g) tampons.resize(g);
    std::vector<QImage> images(g);
    std::vector<QPoint> coins(g);
    // Each worker writes only entry k of tampons, images and coins, so no lock is needed.
    auto groupe = [&](std::size_t k) {
      int x0 = INT_MAX, y0 = INT_MAX, x1 = INT_MIN, y1 = INT_MIN, large = 1;
      for (std::size_t i = bornes[k]; i < bornes[k + 1]; ++i) {
        const Ttrait& t = traits_[i];
        large = std::max(large, etats_[t.etat].stylo.width());
        for (int j = 0; j < t.n; ++j) {
          const QPoint& v = points_[t.debut + j];
          x0 = std::min(x0, v.x());
          x1 = std::max(x1, v.x());
          y0 = std::min(y0, v.y());
          y1 = std::max(y1, v.y());
        }
      }
      // room for caps and mitred joins
      const int marge = 3 * large + 2;
      const QRect boite = QRect(QPoint(x0, y0), QPoint(x1, y1)).adjusted(-marge, -marge, marge, marge) & cadre;
      // A group wholly outside the output leaves its picture null, and the blending skips it.
      if (boite.isEmpty()) return;
      // transparent: premultiplied zeros
      std::vector<uint32_t>& tampon = tampons[k];
      const std::size_t pixels = static_cast<std::size_t>(boite.width()) * static_cast<std::size_t>(boite.height());
      try {
        if (tampon.size() < pixels) {
          // Dropping the old block first avoids holding both at once and copying pixels about to
          // be cleared.
          tampon = std::vector<uint32_t>();
          tampon.resize(pixels);
        } else {
          std::fill_n(tampon.begin(), pixels, 0u);
        }
      } catch (const std::bad_alloc&) {
        return;  // no memory: nothing drawn by this group
      }
      // The picture borrows the buffer without owning it, so the buffers may be trimmed only after
      // the last blend.
      QImage im(reinterpret_cast<uchar*>(tampon.data()), boite.width(), boite.height(), boite.width() * 4,
                QImage::Format_ARGB32_Premultiplied);
      QPainter pi(&im);
      pi.translate(-boite.topLeft());
      Dessine(pi, bornes[k], bornes[k + 1]);
      // The painter must end before the picture it paints on is moved.
      pi.end();
      images[k] = std::move(im);
      coins[k] = boite.topLeft();
    };
    EnParallele(g, groupe);
    // laid over in bands of rows, one a thread, each band taking every picture in order: a pixel's blend does not
    // depend on the band
    QImage& sortie = *static_cast<QImage*>(p.device());
    // a picture shared with a copy would be copied by bits(), away from the painter
    const int hauteur = sortie.height();
    const int bandes = sortie.isDetached() ? std::clamp(hauteur / 64, 1, static_cast<int>(groupes)) : 0;
    uchar* const bits = bandes > 0 ? sortie.bits() : nullptr;
    const qsizetype ligne = sortie.bytesPerLine();
    auto bande = [&](std::size_t b) {
      // Widened to 64 bits before the product. With 1080 rows and 8 bands, band 1 covers rows 135
      // to 269; each band ends where the next begins, so no row is blended twice or missed.
      const int y0 = static_cast<int>(hauteur * static_cast<int64_t>(b) / bandes);
      const int y1 = static_cast<int>(hauteur * static_cast<int64_t>(b + 1) / bandes);
      QImage partie(bits + y0 * ligne, sortie.width(), y1 - y0, ligne, sortie.format());
      QPainter pb(&partie);
      pb.setCompositionMode(QPainter::CompositionMode_SourceOver);
      for (std::size_t k = 0; k < g; ++k)
        if (!images[k].isNull()) pb.drawImage(coins[k] - QPoint(0, y0), images[k]);
    };
    if (bandes > 0) {
      EnParallele(static_cast<std::size_t>(bandes), bande);
    } else {
      p.save();
      // The polylines were clipped when rendered, and the painter's present clip may belong to
      // later drawing.
      p.setClipping(false);
      p.setCompositionMode(QPainter::CompositionMode_SourceOver);
      for (std::size_t k = 0; k < g; ++k)
        if (!images[k].isNull()) p.drawImage(coins[k], images[k]);
      p.restore();
    }
    for (std::size_t k = 0; k < g; ++k) composees += !images[k].isNull();
    std::size_t gardee = 0;
    for (auto& t : tampons) {
      gardee += t.capacity() * sizeof(uint32_t);
      // The sum also counts released buffers: with 100, 40 and 10 MiB, the first is kept and the
      // other two are given back.
      if (gardee > MemoireGardee) t = std::vector<uint32_t>();
    }
  }
  // The four lists are emptied together because traits_ holds indexes into etats_ and points_.
  etats_.clear();
  traits_.clear();
  points_.clear();
  poids_.clear();
}

void TcanvasCouches::Ligne(int x1, int y1, int x2, int y2) {
  Compose();
  q_.Ligne(x1, y1, x2, y2);
}

void TcanvasCouches::Ellipse(int x1, int y1, int x2, int y2) {
  Compose();
  q_.Ellipse(x1, y1, x2, y2);
}

void TcanvasCouches::Rectangle(int x1, int y1, int x2, int y2) {
  Compose();
  q_.Rectangle(x1, y1, x2, y2);
}

void TcanvasCouches::Pixel(int x, int y, TColor c) {
  Compose();
  q_.Pixel(x, y, c);
}

void TcanvasCouches::Polygone(const Tpixel* p, int n) {
  Compose();
  q_.Polygone(p, n);
}

void TcanvasCouches::Texte(int x, int y, const std::string& s) {
  Compose();
  q_.Texte(x, y, s);
}

int TcanvasCouches::TexteDansRect(const Trect& r, const std::string& s, bool mesureSeulement) {
  // Measuring puts nothing on the output, so the held polylines can go on accumulating.
  if (!mesureSeulement) Compose();
  return q_.TexteDansRect(r, s, mesureSeulement);
}

void TcanvasCouches::Image(const Trect& r, int w, int h, const std::vector<uint32_t>& pixels) {
  Compose();
  q_.Image(r, w, h, pixels);
}
