/*
 * Names why the program stops: a closing request from the user, or the lifetime running out.
 */
#include "host/closing.h"

namespace talverine {

std::string_view awaitClosing(QuitChannel& quit, std::chrono::nanoseconds lifetime) {
  if (quit.receiveFor(lifetime)) return "fermeture demandée par l’utilisateur";
  return "fermeture automatique après 8 heures";
}

}  // namespace talverine
