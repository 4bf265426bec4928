// SIGTERM, SIGINT and SIGHUP close the main window as its close box does: a session that ends, a
// service manager that stops the program or Ctrl+C in the terminal that started it lets it
// release the image and end with the status of a closed window. A second signal ends the process
// at once, as it would without this.
#pragma once

class QWidget;

namespace app {

void CloseOnTerminationSignals(QWidget* window);

} // namespace app
