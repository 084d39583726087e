// The plaster room: its table furniture (rails, apron and legs in mahogany), its textures and room mesh variants.
texture txtr_rail_long < string file = "rail_long_plaster.png"; >;
texture txtr_rail_short < string file = "rail_short_plaster.png"; >;
texture txtr_apron < string file = "apron_plaster.png"; int autouse = 1; >;
texture txtr_leg < string file = "leg_plaster.png"; int autouse = 1; >;

// The plaster room: its textures and the variant of each room mesh.
texture txtr_room_floor < string file = "room_floor_plaster.png"; int autouse = 1; >;
texture txtr_room_podium < string file = "room_podium_plaster.png"; int autouse = 1; >;
texture txtr_room_round_wall < string file = "room_round_wall_plaster.png"; int autouse = 1; >;
texture txtr_room_flat_wall < string file = "room_flat_wall_plaster.png"; int autouse = 1; >;
texture txtr_room_ceil < string file = "room_ceil_plaster.png"; int autouse = 1; >;
texture txtr_room_posters < string file = "room_posters_plaster.png"; int autouse = 1; >;
texture txtr_far_decor < string file = "room_far_decor.png"; int autouse = 1; >;
mesh RoomFloor < string file = "RoomFloor1%SIZE%"; >;
mesh RoomPodium < string file = "RoomPodium1%SIZE%"; >;
mesh RoomRoundWall < string file = "RoomRoundWall1%SIZE%"; >;
mesh RoomFlatWall < string file = "RoomFlatWall1%SIZE%"; >;
mesh RoomCeil < string file = "RoomCeil1%SIZE%"; >;
mesh RoomPosters < string file = "RoomPosters1%SIZE%"; >;
mesh RoomFarDecor < string file = "RoomFarDecor%SIZE%"; >;
mesh RoomCeilLamp < string file = "RoomCeilLamp1%SIZE%"; >;
