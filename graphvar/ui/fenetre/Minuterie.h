#pragma once
// The timer the held parameter buttons and the animation run on; tests give one they advance by hand.
#include <functional>

class QObject;
class QTimer;

class IMinuterie {
public:
  virtual ~IMinuterie() = default;
  virtual void Demarre(int intervalleMs) = 0;  // (re)starts, the first tick after the interval
  virtual void Arrete() = 0;
  virtual bool Actif() const = 0;
  std::function<void()> tic;
};

// On a QTimer owned by parent; a single-shot one is armed again by whoever handles its tick.
class TminuterieQt : public IMinuterie {
public:
  explicit TminuterieQt(QObject* parent, bool coupUnique = false);
  void Demarre(int ms) override;
  void Arrete() override;
  bool Actif() const override;

private:
  QTimer* timer_;
};
