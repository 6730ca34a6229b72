// The application object: configures the view and starts the first scene; pauses and resumes
// the game when the host goes to the background and back.
#pragma once

class GameApplication {
public:
    GameApplication();
    ~GameApplication();
    static GameApplication* getInstance();

    bool applicationDidFinishLaunching();
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();
};
