// The application object: configures the view and starts the first scene; pauses and resumes
// the game when the host goes to the background and back.
#pragma once
#include <string>

// The language the command line asks for ("zh", "en"; "" when it names none): it wins over the
// stored choice and the host's language.
extern std::string languageOption;

class GameApplication {
public:
    GameApplication();
    ~GameApplication();
    static GameApplication* getInstance();

    bool applicationDidFinishLaunching();
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();
};
