/*
 * Runs scripts in an embedded CPython and exchanges numbers with them through the dictionary of a
 * module built in memory. Values are pushed into that dictionary, Compile prepares the code
 * object, Execute runs it, and LitListe and LitNombre convert back what the script left. Printed
 * text and tracebacks both end in Ecrit, which hands them to the current output function. During a
 * run with a progress pump, a second thread regularly queues a callback through which the pump can
 * interrupt the script.
 */
#include "MoteurPython.h"

#include <pybind11/embed.h>

#include <dlfcn.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "MessagesPython.h"
#include "base/Services.h"

namespace py = pybind11;

namespace {

// Assigned only once the constructor has returned, so code reached from the constructor still sees
// nullptr.
TmoteurPython* moteur = nullptr;
// Once set, echecDemarrage makes Instance() answer nullptr without a new attempt; absenceSimulee
// can be switched back.
bool echecDemarrage = false, absenceSimulee = false;

// What a script prints goes to the engine's output, as it is printed.
const char* const ScriptSortie = R"(
import sys, io, _vexsortie
class _SortieVexmetra(io.TextIOBase):
    encoding = 'utf-8'
    def writable(self):
        return True
    def write(self, texte):
        texte = str(texte)
        _vexsortie.ecrit(texte)
        return len(texte)
sys.stdout = _SortieVexmetra()
sys.stderr = _SortieVexmetra()
sys.stdin = io.StringIO('')
)";


// The progress pump of the script being run, asked from the interpreter's main loop.
IProgression* pompeEnCours = nullptr;
// Stays true from the pump's request to stop until the run ends, so a script that catches one
// interruption gets another at the next request.
std::atomic<bool> arretDemande{false};

// Called by the interpreter between two instructions when the watch thread asked for it.
int RappelPompe(void*) {
  // A request may still be queued when the run ends; it then finds no pump and does nothing.
  if (!pompeEnCours) return 0;
  // The pump is no longer asked once it has requested the stop.
  if (arretDemande || pompeEnCours->Pompe()) {
    arretDemande = true;
    PyErr_SetNone(PyExc_KeyboardInterrupt);
    // -1 tells the interpreter that an exception is set, which it then raises in the script.
    return -1;
  }
  return 0;
}

}  // namespace

PYBIND11_EMBEDDED_MODULE(_vexsortie, m) {
  m.def("ecrit", [](const std::string& texte) {
    // ScriptSortie redirects sys.stdout while the constructor is still running, before moteur is
    // assigned.
    if (moteur) moteur->Ecrit(texte);
  });
}

// Defined here so that the header needs no pybind11 type.
struct TmoteurPython::Etat {
  py::module_ module;    // "Vexmetra"
  py::dict principal;    // __main__'s namespace
  py::dict variables;    // the module's namespace
  py::object unicodedata, traceback, linecache;
  py::object code;       // the compiled script
  std::vector<std::string> chemins;
};

void TmoteurPython::SimuleAbsence(bool absent) { absenceSimulee = absent; }

TmoteurPython* TmoteurPython::Instance() {
  if (absenceSimulee) return nullptr;
  // Either outcome of the first start is final: the same engine, or nullptr, is returned from then
  // on.
  if (moteur || echecDemarrage) return moteur;
  try {
    // no signal handlers: Ctrl+C and the like stay the program's
    py::initialize_interpreter(false, 0, nullptr, false);
  } catch (const std::exception&) {
    echecDemarrage = true;
    return nullptr;
  }
  try {
    moteur = new TmoteurPython();
  } catch (const std::exception&) {
    // The interpreter did start here but the engine could not be built; this too counts as a
    // failed start.
    echecDemarrage = true;
    moteur = nullptr;
  }
  return moteur;
}

bool TmoteurPython::Demarre() { return moteur != nullptr; }

TmoteurPython::TmoteurPython() : etat_(std::make_unique<Etat>()) {
  py::exec(ScriptSortie);
  py::module_ types = py::module_::import("types");
  etat_->module = types.attr("ModuleType")(NomModulePython);
  // An import looks in sys.modules first, so "import Vexmetra" finds this object and needs no file
  // on disk.
  py::module_::import("sys").attr("modules")[NomModulePython] = etat_->module;
  // This is the module's own dictionary, not a copy: an entry stored in it is at once an attribute
  // the script can read, and the script's assignments appear in it.
  etat_->variables = etat_->module.attr("__dict__");
  etat_->principal = py::module_::import("__main__").attr("__dict__");
  etat_->unicodedata = py::module_::import("unicodedata");
  etat_->traceback = py::module_::import("traceback");
  etat_->linecache = py::module_::import("linecache");
}

// The interpreter lives until the process ends; the engine with it.
TmoteurPython::~TmoteurPython() = default;

void TmoteurPython::SetSortie(std::function<void(std::string_view)> sortie) { sortie_ = std::move(sortie); }

void TmoteurPython::Ecrit(std::string_view texte) {
  if (sortie_) sortie_(texte);
}

std::string TmoteurPython::Version() const {
  const std::string v = Py_GetVersion();
  // Keeps what precedes the first space, since CPython follows the number with build details.
  return v.substr(0, v.find(' '));
}

std::string TmoteurPython::Bibliotheque() const {
  Dl_info info{};
  // Asks the dynamic linker which file holds a function of the interpreter; the result is empty
  // when it cannot tell.
  if (dladdr(reinterpret_cast<void*>(&Py_IsInitialized), &info) && info.dli_fname) return info.dli_fname;
  return {};
}

std::string TmoteurPython::Chemins() const {
  std::string r;
  for (py::handle h : py::module_::import("sys").attr("path")) {
    if (!r.empty()) r += ':';
    r += py::str(h).cast<std::string>();
  }
  return r;
}

void TmoteurPython::AjouteChemin(const std::string& dossier) {
  if (dossier.empty()) return;
  py::list chemin = py::module_::import("sys").attr("path");
  // remove() drops just the first equal entry, hence the loop; the folder then moves to the end
  // even if it was already listed.
  const py::str d(dossier);
  while (chemin.contains(d)) chemin.attr("remove")(d);
  chemin.append(d);
}

std::string TmoteurPython::NomPython(const std::string& nom) const {
  try {
    // NFKC is the folding Python applies to identifiers: the micro sign U+00B5 becomes the Greek
    // mu U+03BC. Module variables must be stored under the folded name, or the script would not
    // find them.
    return etat_->unicodedata.attr("normalize")("NFKC", nom).cast<std::string>();
  } catch (const std::exception&) {
    PyErr_Clear();
    return nom;
  }
}

namespace {

py::str Cle(const std::string& nom) {
  // "replace" turns invalid UTF-8 into U+FFFD instead of raising an error.
  PyObject* s = PyUnicode_DecodeUTF8(nom.data(), static_cast<Py_ssize_t>(nom.size()), "replace");
  if (!s) throw py::error_already_set();
  return py::reinterpret_steal<py::str>(s);
}

// A new list of n floats; a null pointer gives n zeros, which is how PousseZeros uses it.
py::object Liste(const double* valeurs, size_t n) {
  PyObject* l = PyList_New(static_cast<Py_ssize_t>(n));
  if (!l) throw py::error_already_set();
  for (size_t i = 0; i < n; ++i) {
    PyObject* x = PyFloat_FromDouble(valeurs ? valeurs[i] : 0.0);
    if (!x) {
      Py_DECREF(l);
      throw py::error_already_set();
    }
    // The list takes over the reference to x, so x must not be released here.
    PyList_SET_ITEM(l, static_cast<Py_ssize_t>(i), x);
  }
  return py::reinterpret_steal<py::object>(l);
}

}  // namespace

void TmoteurPython::PousseListe(const std::string& nom, const double* valeurs, size_t n) {
  etat_->variables[Cle(nom)] = Liste(valeurs, n);
}

void TmoteurPython::PousseZeros(const std::string& nom, size_t n) { etat_->variables[Cle(nom)] = Liste(nullptr, n); }

void TmoteurPython::PousseNombre(const std::string& nom, double valeur) {
  etat_->variables[Cle(nom)] = py::float_(valeur);
}

bool TmoteurPython::LitListe(const std::string& nom, const std::string& nomAffiche, double* valeurs, size_t n,
                             std::string& erreur) {
  // A borrowed reference: objet is not released, unlike seq, which is a new reference dropped on
  // each way out.
  PyObject* objet = PyDict_GetItemWithError(etat_->variables.ptr(), Cle(nom).ptr());
  PyObject* seq = objet ? PySequence_Fast(objet, "") : nullptr;
  // Texts and bytes are sequences too, so they are refused explicitly; other iterables, such as a
  // numpy array, are accepted.
  if (!seq || PyUnicode_Check(objet) || PyBytes_Check(objet)) {
    Py_XDECREF(seq);
    PyErr_Clear();
    erreur = MsgPasUneListe(nomAffiche);
    return false;
  }
  const size_t taille = static_cast<size_t>(PySequence_Fast_GET_SIZE(seq));
  if (taille < n) {
    Py_DECREF(seq);
    erreur = MsgListeTropCourte(nomAffiche, taille, static_cast<int>(n));
    return false;
  }
  PyObject** elements = PySequence_Fast_ITEMS(seq);
  for (size_t i = 0; i < n; ++i) {
    PyObject* x = elements[i];
    // Shortcut for plain floats; integers, booleans and numpy scalars go through the conversion
    // below, where True gives 1.0.
    if (PyFloat_CheckExact(x)) {
      valeurs[i] = PyFloat_AS_DOUBLE(x);
      continue;
    }
    const double v = PyFloat_AsDouble(x);
    // -1.0 is both a legitimate value and the error mark; only a pending exception tells them
    // apart.
    if (v == -1.0 && PyErr_Occurred()) {
      PyErr_Clear();
      Py_DECREF(seq);
      // The elements before i have already been written to valeurs, so the caller must not use the
      // buffer after a false.
      erreur = MsgListePasNombre(nomAffiche, i);
      return false;
    }
    valeurs[i] = v;
  }
  Py_DECREF(seq);
  return true;
}

bool TmoteurPython::LitNombre(const std::string& nom, const std::string& nomAffiche, double& valeur,
                              std::string& erreur) {
  // Same conversion as for a list element; valeur is left untouched on failure.
  PyObject* objet = PyDict_GetItemWithError(etat_->variables.ptr(), Cle(nom).ptr());
  if (objet && !PyUnicode_Check(objet)) {
    const double v = PyFloat_AsDouble(objet);
    if (!(v == -1.0 && PyErr_Occurred())) {
      valeur = v;
      return true;
    }
  }
  PyErr_Clear();
  erreur = MsgConstantePasNombre(nomAffiche);
  return false;
}

namespace {

// The traceback of the error in flight, written to the output; the error is cleared.
void EcritErreur(TmoteurPython& m, py::object& traceback) {
  PyObject *type, *valeur, *trace;
  // Takes ownership of the three references and clears the error; each may be null, for instance
  // the trace of a syntax error, and objet() then passes None instead.
  PyErr_Fetch(&type, &valeur, &trace);
  PyErr_NormalizeException(&type, &valeur, &trace);
  if (trace && valeur) PyException_SetTraceback(valeur, trace);
  auto objet = [](PyObject* o) { return o ? py::reinterpret_steal<py::object>(o) : py::object(py::none()); };
  py::object t = objet(type), v = objet(valeur), tb = objet(trace);
  try {
    for (py::handle ligne : traceback.attr("format_exception")(t, v, tb)) m.Ecrit(py::str(ligne).cast<std::string>());
  } catch (const std::exception&) {
    PyErr_Clear();
    m.Ecrit(std::string(MsgErreurScriptPython) + "\n");
  }
}

}  // namespace

bool TmoteurPython::Compile(const std::string& source) {
  static const char* const fichier = "<Vexmetra>";
  // Dropped first, so that after a failed compilation Execute finds nothing to run instead of the
  // previous script.
  etat_->code = py::object();
  try {
    // the source for the tracebacks' lines
    py::list lignes = Cle(source).attr("splitlines")(true);
    // Registered under the same file name as the compiled code, so tracebacks can quote the
    // script's lines; with None as modification time, linecache does not look for a file.
    etat_->linecache.attr("cache")[fichier] =
        py::make_tuple(source.size(), py::none(), lignes, fichier);
  } catch (const std::exception&) {
    PyErr_Clear();
  }
  PyObject* code = Py_CompileString(source.c_str(), fichier, Py_file_input);
  if (!code) {
    EcritErreur(*this, etat_->traceback);
    return false;
  }
  etat_->code = py::reinterpret_steal<py::object>(code);
  return true;
}

bool TmoteurPython::Execute(IProgression* pompe) {
  interrompu_ = false;
  if (!etat_->code) return false;
  // A watch thread asks the interpreter, between two instructions, to pump the window's events. It takes the
  // interpreter's lock for a moment after each request: only the main thread's taking the lock back makes it see
  // a request that came from another thread (CPython 3.11).
  std::mutex m;
  std::condition_variable cv;
  bool fini = false;
  pompeEnCours = pompe;
  arretDemande = false;
  std::thread veille;
  if (pompe)
    veille = std::thread([&] {
      std::unique_lock<std::mutex> verrou(m);
      // The wait times out after 100 ms and gives false, which queues a request; it gives true as
      // soon as fini is set.
      while (!cv.wait_for(verrou, std::chrono::milliseconds(100), [&] { return fini; })) {
        // The mutex is released before waiting for the interpreter's lock: the main thread holds
        // that lock when it takes m below, and the two would otherwise block each other.
        verrou.unlock();
        const PyGILState_STATE etat = PyGILState_Ensure();
        Py_AddPendingCall(RappelPompe, nullptr);
        PyGILState_Release(etat);
        verrou.lock();
      }
    });
  // The same dictionary serves as globals and locals, as for a top-level script; names left there
  // by one run are still present in the next.
  PyObject* r = PyEval_EvalCode(etat_->code.ptr(), etat_->principal.ptr(), etat_->principal.ptr());
  if (veille.joinable()) {
    {
      std::lock_guard<std::mutex> verrou(m);
      fini = true;
    }
    // Ends the wait at once instead of at its next timeout.
    cv.notify_one();
    // the watch thread may wait for the interpreter's lock
    Py_BEGIN_ALLOW_THREADS
    veille.join();
    Py_END_ALLOW_THREADS
  }
  pompeEnCours = nullptr;
  // Saved before the flag is reset, so Interrompu() still answers after the run while the next run
  // starts clear.
  interrompu_ = arretDemande;
  arretDemande = false;
  if (!r) {
    EcritErreur(*this, etat_->traceback);
    return false;
  }
  Py_DECREF(r);
  if (interrompu_) {
    // the script caught the interruption itself
    Ecrit("KeyboardInterrupt\n");
    return false;
  }
  return true;
}
