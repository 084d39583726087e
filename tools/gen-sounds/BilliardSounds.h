// The thirteen sounds of the module, each modelled on the event it stands for, in the order of the
// sound library (file name and samples).
#pragma once

#include <string>
#include <vector>

class BilliardSounds {
public:
    struct Sound {
        std::string file;
        std::vector<float> samples;
    };

    static std::vector<Sound> MakeAll();

private:
    static std::vector<float> BallClick(double strength, double contact, double peak);
    static std::vector<float> BallGroup(int clicks, double spread, double peak);
    static std::vector<float> Cushion();
    static std::vector<float> PocketDrop(bool rattle, double peak);
    static std::vector<float> CueStrike(double strength, double peak);
    static std::vector<float> PlaceBall();
    static std::vector<float> ShuffleRack();
};
