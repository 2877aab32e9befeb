#pragma once

namespace qf {

class Application;

/// Opens the window and runs frames until it is closed, the process is told to stop or the game asks to quit.
/// Then it quits the application.
void RunWindowed(Application& app);

}  // namespace qf
