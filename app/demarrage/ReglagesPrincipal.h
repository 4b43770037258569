#pragma once
// The settings, the options and the auto-save put into the main window: its hooks for the settings file (read at
// creation, written at a normal close), ResetConfig, the auto-save and its ten-minute rule, the Options command,
// the recovery command, and the options and constants dialogs in the program's list of forms.
class TFVexmetraMain;

void InstalleReglages();

// Edit > "Récupération sauvegarde auto.": asks about the open document first, then reads the auto-save file back
// as a document without name, marked as modified.
void RecupItemClick(TFVexmetraMain& principal);
