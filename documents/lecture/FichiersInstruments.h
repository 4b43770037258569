#pragma once
// Exports of data loggers and instruments: CSV and text tables (generic tables with header lines, multi-run
// exports of a school data-logging system, three oscilloscope layouts, a thermal camera, a spectrophotometer) and
// oscilloscope waveforms saved as HDF5. Each reader answers true when data were read; on false
// ctx().MessageLecture holds the words for the user. None lets an exception out.
#include <string>
#include <string_view>

// A table as a new document (the main window emptied the open one) or, with nouveau false, as a new page of the
// open document, its columns matched to the document's quantities by name. pasco: the multi-run layout (the open
// dialog's filter); otherwise the layout is recognised from the first lines. A failed addition leaves the
// document as it was.
bool LitFichierCsv(const std::string& nom, bool nouveau, bool pasco);
// The add-file command's ".CSV": LitFichierCsv(nom, false, false).
bool AjouteFichierCsv(const std::string& nom);
// The same over the bytes of a file already in memory (tests, fuzzing).
bool LitCsv(std::string_view octets, bool nouveau, bool pasco);

// The HDF5 library ready for the waveform reader (linked with the program: true unless it cannot start).
bool ChargeHdf5();
// An oscilloscope's waveform file into the new, empty document the main window prepared: t from the groups'
// attributes (NumPoints, XInc, XOrg, XDispOrigin) and one voltage V1, V2, ... per dataset on one page, thinned to
// fewer than 65,536 rows.
bool LitFichierHdf5(const std::string& nom);
// The same over a file image in memory (tests, fuzzing).
bool LitHdf5(std::string_view image);
