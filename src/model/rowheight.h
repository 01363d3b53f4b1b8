#pragma once

class QSettings;

// The height of the list's rows. The operator's choice is stored; with none
// stored, the rows follow the screen (a 36th of its height) and nothing is
// stored. The rows are drawn no higher than the ceiling the scene's width
// allows, while the choice is kept and comes back on a wider scene.
class RowHeight
{
public:
    // The drawn height, before anything is read: the setting's default.
    RowHeight();

    // The drawn height.
    int height() const { return m_height; }
    int ceiling() const { return m_ceiling; }
    // A step up would be refused: the rows would not fit the scene's width.
    bool atCeiling() const;

    // The stored choice, if any.
    void readStored(QSettings &settings);
    // Brought within the setting's range and under the ceiling; stored when
    // it changes the choice or the drawn height.
    void choose(QSettings &settings, int rowHeight);
    void chooseStepUp(QSettings &settings);
    void chooseStepDown(QSettings &settings);
    // Ignored once a height is stored or chosen.
    void followScreen(int screenHeight);
    // Returns whether the ceiling changed.
    bool setCeiling(int ceiling);

private:
    void apply();

    int m_height;
    // The operator's choice (stored, or from the screen), before the ceiling.
    int m_chosen;
    int m_ceiling;
    bool m_stored = false;
};
