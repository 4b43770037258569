#pragma once
// The exchange form of the program: created at start-up in its place among the long-lived forms, its host
// interface filled with the main window's and the quantities window's functions, its macro server started.
class QObject;
class TFVexmetraMain;

QObject* CreeFormeEchange(TFVexmetraMain& principal);
