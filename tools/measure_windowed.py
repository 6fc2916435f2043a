#!/usr/bin/env python3
# Frames per second, the worst frame and the most draw calls of each stage in a window, played by
# the pilot from its spawn until shortly after its finish. Run under a display, e.g.
#   xvfb-run -a -s "-screen 0 540x960x24" tools/measure_windowed.py [build/game]
# (STAGES="2 5" measures only those build indices; 0, the kingdom, is shown for 10 s unplayed).
# "worst ms" is the longest frame of the run; "past first" leaves out the first frame, which
# carries the drivers' first-use work, from the frame log (--frame-log) of the same run.
# The finish frame is found headless first (a run repeats exactly), then the stage is played in a
# window, paced to 60 frames a second, to 3 s past it (before the next stage loads).
import json, os, subprocess, sys, tempfile

GAME = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', 'build', 'game')
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'assets')
scenes = json.load(open(os.path.join(ROOT, 'project.json')))['scenes']

def run(args, report):
    data = tempfile.mkdtemp(prefix='crown-measure-')
    subprocess.run([GAME] + args + ['--data-dir', data, '--report', report], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return json.load(open(report))

# The run in a window, with its worst frame past the first one. A frame's line holds the time
# since the one before began: the first frame's own length is on the second line.
def windowed(args, report):
    log = report + '.csv'
    r = run(args + ['--frame-log', log], report)
    lines = [l.split(',') for l in open(log).read().splitlines()[1:]]
    r['past_first'] = max([float(l[2]) for l in lines[2:]] or [0.0])
    return r

# Whether the stage is over by then: its hero at the finish, or the next scene already there.
def finished(stage, frames, report):
    r = run(['--headless', '--scene', str(stage), '--autopilot', '--frames', str(frames)], report)
    return r['scene'] != stage or r.get('player', {}).get('Finished', False)

with tempfile.TemporaryDirectory() as tmp:
    report = os.path.join(tmp, 'r.json')
    print('stage  fps   worst ms  past first  draw calls (most)  finish frame')
    for stage in [int(a) for a in os.environ.get("STAGES", "").split()] or range(0, len(scenes)):
        if stage == 0:
            r = windowed(['--scene', '0', '--frames', '600'], report)
            print('%5d  %4.1f  %8.1f  %10.1f  %17d  %12s' % (stage, r['fps'], r['worst_frame_ms'], r['past_first'], r['draw_calls_max'], '-'))
            continue
        lo, hi = 60, 60 * 150
        if not finished(stage, hi, report):
            print('%5d  not finished in %d frames' % (stage, hi))
            continue
        while hi - lo > 30:
            mid = (lo + hi) // 2
            if finished(stage, mid, report): hi = mid
            else: lo = mid
        r = windowed(['--scene', str(stage), '--autopilot', '--frames', str(hi + 180)], report)
        print('%5d  %4.1f  %8.1f  %10.1f  %17d  %12d' % (stage, r['fps'], r['worst_frame_ms'], r['past_first'], r['draw_calls_max'], hi))
