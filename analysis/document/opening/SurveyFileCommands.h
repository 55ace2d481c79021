#pragma once

// The file commands of the open survey that the shell reaches through its
// handler tables: "Ouvrir un fichier de données...", "Faire une sauvegarde /
// Exporter...", "Chercher une enquête..." and the same actions of the start
// screen, and the import values the merging companion program reads. The
// program's start-up calls it once, after the shell's handler tables exist.
namespace quorin
{

void InstallSurveyFileCommands();

} // namespace quorin
